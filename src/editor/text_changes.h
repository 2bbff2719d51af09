#pragma once
// Changes of the editor's text, packed one after another: for each, whether
// it changed the stored bytes or LineText, where, the bytes it removed and
// the bytes it put in their place. The text records them as it makes them;
// the undo history keeps them and plays them backwards and forwards. A
// change of the stored bytes also names the state of the stored bytes it
// makes and the one it starts from, so that a state once seen (the saved
// text) is known again however the text came back to it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/text.h"

namespace pt {

struct TextChange {
  bool inLine = false;  // LineText rather than the stored bytes
  uint32_t at = 0;
  std::span<const Byte> removed, inserted;
  uint32_t state = 0, stateBefore = 0;  // of the stored bytes
};

class TextChanges {
 public:
  // The change from old to now at at, without what they have alike at
  // their start and their end; nothing, and false, when they are the same.
  bool Add(bool inLine, uint32_t at, std::span<const Byte> old, std::span<const Byte> now,
           uint32_t state = 0, uint32_t stateBefore = 0);
  void Append(const TextChanges& more);

  bool empty() const { return bytes_.empty(); }
  void clear() { bytes_.clear(); }
  void ShrinkToFit() { bytes_.shrink_to_fit(); }
  size_t Capacity() const { return bytes_.capacity(); }
  // Whether any of them changed the stored bytes.
  bool TouchStored() const;

  // Each change, first to last, or last to first.
  template <class Visit>
  void ForEach(Visit visit) const {
    for (size_t at = 0; at < bytes_.size(); at = Next(at)) visit(At(at));
  }
  template <class Visit>
  void ForEachBackward(Visit visit) const {
    std::vector<size_t> starts;
    for (size_t at = 0; at < bytes_.size(); at = Next(at)) starts.push_back(at);
    for (size_t i = starts.size(); i > 0; --i) visit(At(starts[i - 1]));
  }

 private:
  // Where, at (two bytes), removed and inserted counts (two bytes each);
  // for the stored bytes then the two states (four bytes each).
  static constexpr size_t kHeader = 7;
  static constexpr size_t kStates = 8;
  uint32_t Number(size_t at) const { return bytes_[at] | (bytes_[at + 1] << 8); }
  uint32_t Number32(size_t at) const { return Number(at) | (Number(at + 2) << 16); }
  size_t HeaderAt(size_t at) const { return kHeader + (bytes_[at] != 0 ? 0 : kStates); }
  size_t Next(size_t at) const { return at + HeaderAt(at) + Number(at + 3) + Number(at + 5); }
  TextChange At(size_t at) const;

  std::vector<Byte> bytes_;
};

}  // namespace pt
