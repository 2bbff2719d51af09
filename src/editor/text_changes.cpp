/*
 * Packs text changes one after another into a single byte array and reads them back. Add strips
 * what the old and new bytes share, then writes a header, the removed bytes and the inserted
 * bytes. At decodes the record at an offset found by adding up the lengths of those before it, so
 * writer and readers must change together.
 */
#include "editor/text_changes.h"

#include <algorithm>

namespace pt {

bool TextChanges::Add(bool inLine, uint32_t at, std::span<const Byte> old,
                      std::span<const Byte> now, uint32_t state, uint32_t stateBefore) {
  const size_t common = std::min(old.size(), now.size());
  // The tail may use only what the head left, so they never overlap: AA to AAA gives head 2, tail
  // 0 and one A inserted at at + 2.
  size_t head = 0, tail = 0;
  while (head < common && old[head] == now[head]) ++head;
  while (tail < common - head && old[old.size() - 1 - tail] == now[now.size() - 1 - tail]) ++tail;
  if (head == old.size() && head == now.size()) return false;
  old = old.subspan(head, old.size() - head - tail);
  now = now.subspan(head, now.size() - head - tail);
  const uint32_t place = at + static_cast<uint32_t>(head);
  const auto number = [&](size_t n) {
    bytes_.push_back(static_cast<Byte>(n & 0xFF));
    bytes_.push_back(static_cast<Byte>(n >> 8));
  };
  bytes_.push_back(inLine ? 1 : 0);
  number(place);
  number(old.size());
  number(now.size());
  if (!inLine)
    for (const uint32_t n : {state, stateBefore}) {
      number(n & 0xFFFF);
      number(n >> 16);
    }
  bytes_.insert(bytes_.end(), old.begin(), old.end());
  bytes_.insert(bytes_.end(), now.begin(), now.end());
  return true;
}

void TextChanges::Append(const TextChanges& more) {
  bytes_.insert(bytes_.end(), more.bytes_.begin(), more.bytes_.end());
}

bool TextChanges::TouchStored() const {
  bool stored = false;
  ForEach([&](const TextChange& c) { stored = stored || !c.inLine; });
  return stored;
}

// The spans returned point into bytes_, so they hold only until the array is next changed.
TextChange TextChanges::At(size_t at) const {
  const Byte* removed = bytes_.data() + at + HeaderAt(at);
  const uint32_t removedCount = Number(at + 3);
  return {bytes_[at] != 0,
          Number(at + 1),
          {removed, removedCount},
          {removed + removedCount, Number(at + 5)},
          bytes_[at] != 0 ? 0 : Number32(at + kHeader),
          bytes_[at] != 0 ? 0 : Number32(at + kHeader + 4)};
}

}  // namespace pt
