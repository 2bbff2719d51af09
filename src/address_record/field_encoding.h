#pragma once
// The stored word of one value: every run of spaces one, the ends without
// theirs, the small letters capitals, the spaces left as '_', an empty
// value the empty-field mark, and the two attention texts one character
// each. Inline, since the converters run it for every value they read.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/ascii.h"
#include "platform/text.h"

namespace pt {

inline constexpr char EmptyFieldMark = '~';
// Whole values stored as one-character codes; expanded again only in the
// attention field.
inline constexpr std::string_view kAuthorAttentionText = "AUTHOR SUBMISSIONS & UPDATES";
inline constexpr std::string_view kLibraryAttentionText = "SHAREWARE LIBRARY SUBMISSION";

// Writes the stored word of raw at to, which has room for raw.size() bytes
// and at least one (to may be raw's own first byte); returns its length.
// Inlined even in a converter's long loops: a call costs as much as a short value.
[[gnu::always_inline]] inline size_t EncodeValueInto(std::string_view raw, Byte* to) {
  const Byte* from = reinterpret_cast<const Byte*>(raw.data());
  // Spaces at the ends never stay: found first, they cost no further test.
  // A field of a fixed width is padded with them: eight at a time first.
  size_t end = raw.size();
  constexpr uint64_t kEightSpaces = 0x2020202020202020;
  if (end > 8 && from[end - 1] == ' ') {
    for (uint64_t eight; end >= 8; end -= 8) {
      std::memcpy(&eight, from + end - 8, 8);
      if (eight != kEightSpaces) break;
    }
  }
  while (end > 0 && from[end - 1] == ' ') --end;
  size_t at = 0;
  while (at < end && from[at] == ' ') ++at;
  if (at == end) {
    to[0] = EmptyFieldMark;
    return 1;
  }
  size_t length = 0;
  bool spaceKept = false;
  for (; at < end; ++at) {
    const Byte c = from[at];
    if (c == ' ') {
      if (to[length - 1] == ' ') continue;  // a run of spaces becomes one
      spaceKept = true;
    }
    to[length++] = AsciiUpper(c);
  }
  // Both attention texts hold spaces, so a word without one is neither.
  if (!spaceKept) return length;
  const std::string_view word(reinterpret_cast<const char*>(to), length);
  if (word == kAuthorAttentionText || word == kLibraryAttentionText) {
    to[0] = word == kAuthorAttentionText ? '!' : '#';
    return 1;
  }
  for (size_t i = 0; i < length; ++i)
    if (to[i] == ' ') to[i] = '_';
  return length;
}

// The same for a text in place, for the converters' many values. A word of
// up to eight characters, most of a list's, is read as one number (a
// text's storage always holds eight bytes) and, when none is a space,
// upper-cased in one step.
[[gnu::always_inline]] inline void EncodeFieldInPlace(Text& value) {
  const int size = value.size();
  if (std::endian::native == std::endian::little && size > 0 && size <= 8) {
    constexpr uint64_t kOnes = 0x0101010101010101, kHigh = kOnes * 0x80;
    const uint64_t used = size == 8 ? ~uint64_t{0} : (uint64_t{1} << (8 * size)) - 1;
    uint64_t word;
    std::memcpy(&word, value.data(), 8);
    const uint64_t notSpace = word ^ (kOnes * ' ');
    if (((notSpace - kOnes) & ~notSpace & kHigh & used) == 0) {
      // A byte is a small letter when its low seven bits lie from 'a' to
      // 'z' and its high bit is clear.
      const uint64_t low = word & ~kHigh;
      const uint64_t small =
          (low + kOnes * (0x80 - 'a')) & ~(low + kOnes * (0x80 - 'z' - 1)) & ~word & kHigh & used;
      word ^= small >> 2;  // 0x80 >> 2 is the case bit
      // The bytes past the text's end go back as they were.
      std::memcpy(&value[0], &word, 8);
      return;
    }
  }
  // Most values of a real list are empty: the mark is put in place, no
  // text is made for it.
  if (size == 0)
    value.push_back(static_cast<Byte>(EmptyFieldMark));
  else
    value.Truncate(static_cast<int>(EncodeValueInto(value.view(), &value[0])));
}

}  // namespace pt
