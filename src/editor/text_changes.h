#pragma once
// Changes of the editor's text, packed one after another: for each, whether
// it changed the stored bytes or LineText, where, the bytes it removed and
// the bytes it put in their place. The text records them as it makes them;
// the undo history keeps them and plays them backwards and forwards.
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
};

class TextChanges {
 public:
  // The change from old to now at at, without what they have alike at
  // their start and their end; nothing when they are the same.
  void Add(bool inLine, uint32_t at, std::span<const Byte> old, std::span<const Byte> now);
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
  // Where, at (two bytes), removed and inserted counts (two bytes each).
  static constexpr size_t kHeader = 7;
  uint32_t Number(size_t at) const { return bytes_[at] | (bytes_[at + 1] << 8); }
  size_t Next(size_t at) const { return at + kHeader + Number(at + 3) + Number(at + 5); }
  TextChange At(size_t at) const;

  std::vector<Byte> bytes_;
};

}  // namespace pt
