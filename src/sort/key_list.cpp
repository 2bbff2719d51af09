// The key of a record and the ordered list of keys.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <new>

#include "address_record/address_record.h"
#include "platform/ascii.h"
#include "sort/sort.h"

namespace pt {

namespace {

// Past the word at p and the spaces after it: the start of the next field.
const Byte* NextField(const Byte* p, const Byte* end) {
  while (p != end && *p != ' ') ++p;
  while (p != end && *p == ' ') ++p;
  return p;
}

// The first `take` characters of the field at p as the field reader shows
// them ("_" a space, letters capitals), where a shorter field is followed by
// the space the reader puts after it; an empty field mark gives nothing.
void AppendKeyPart(SortKey& key, const Byte* p, const Byte* end, int take) {
  if (p == end || *p == EmptyFieldMark) return;
  int n = 0;
  for (; n < take && p + n != end && p[n] != ' '; ++n) {
    const Byte c = p[n];
    key.bytes[key.length + n] = c == '_' ? Byte{' '} : AsciiUpper(c);
  }
  if (n < take) key.bytes[key.length + n++] = ' ';
  key.length = static_cast<uint8_t>(key.length + n);
}

// The key's bytes from the top, then its length: as integers these order
// as Compare does, since a shorter key is padded with zeros and its length
// decides only between keys whose bytes are all the same.
static_assert(kSortKeyLength <= 7, "a key and its length fill one word");
uint64_t PackedKeyOf(const SortKey& key) {
  uint64_t packed = 0;
  std::memcpy(&packed, key.bytes.data(), kSortKeyLength);
  if constexpr (std::endian::native == std::endian::little) packed = __builtin_bswap64(packed);
  // The first byte on top; what lies beyond the length counts as zeros.
  const uint64_t kept = key.length == 0 ? 0 : ~uint64_t{0} << (64 - 8 * key.length);
  return (packed & kept) | key.length;
}

// A key whose bytes beyond its length are zeros, in one load: its bytes
// and then its length, as PackedKeyOf gives them.
static_assert(sizeof(SortKey) == 8 && offsetof(SortKey, length) == kSortKeyLength,
              "a key's bytes and its length stand in one word");
uint64_t LoadedKeyOf(const SortKey& key) {
  uint64_t word = 0;
  std::memcpy(&word, &key, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

}  // namespace

Text SortKey::AsText() const {
  return Text(std::string_view(reinterpret_cast<const char*>(bytes.data()), length));
}

int Compare(const SortKey& a, const SortKey& b) {
  const int common = std::min(a.length, b.length);
  const int c = std::memcmp(a.bytes.data(), b.bytes.data(), common);
  if (c != 0) return c;
  return a.length - b.length;
}

SortKey SortKeyOf(const Text& recordLine) {
  // Column 1 is field 0 whatever it holds (a space for a record not
  // selected), so fields are counted on from column 2. They are read in
  // place, cut to what the key takes: a key is taken for every record read.
  const Byte* const end = recordLine.data() + recordLine.size();
  const Byte* p = recordLine.empty() ? end : recordLine.data() + 1;
  for (int n = 0; n < kPostalCodeField; ++n) p = NextField(p, end);
  SortKey key;
  AppendKeyPart(key, p, end, kPostalKeyLength);
  AppendKeyPart(key, NextField(p, end), end, kStateKeyLength);
  return key;
}

uint32_t LineCheckOf(std::string_view line, uint32_t check) {
  // Sixteen bytes a step in two independent lanes: the check is taken twice
  // for every byte sorted.
  constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull, kOtherMix = 0xC2B2AE3D27D4EB4Full;
  uint64_t a = check ^ (static_cast<uint64_t>(line.size()) << 40), b = ~a;
  size_t i = 0;
  for (; i + 16 <= line.size(); i += 16) {
    uint64_t word, other;
    std::memcpy(&word, line.data() + i, 8);
    std::memcpy(&other, line.data() + i + 8, 8);
    a = (a ^ word) * kMix;
    b = (b ^ other) * kOtherMix;
    a ^= a >> 29;
    b ^= b >> 31;
  }
  // The last sixteen bytes, or what there is of a shorter line.
  uint64_t tail[2] = {0, 0};
  if (line.size() >= 16)
    std::memcpy(tail, line.data() + line.size() - 16, 16);
  else
    std::memcpy(tail, line.data(), line.size());
  a = (a ^ tail[0] ^ 0xFF) * kMix;
  b = (b ^ tail[1]) * kOtherMix;
  const uint64_t h = (a ^ (b >> 29) ^ (b << 35)) * kMix;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

bool KeyList::Insert(KeyNode node) {
  // The place among equals is what walking a linked list would give.
  const int32_t sequence = static_cast<int32_t>(nodes_.size()) + 1;
  const uint64_t key = PackedKeyOf(node.key);
  // Kept with zeros beyond its length, so that ordering takes it in one load.
  for (int i = node.key.length; i < kSortKeyLength; ++i) node.key.bytes[static_cast<size_t>(i)] = 0;
  if (nodes_.empty()) {
    head_ = tail_ = key;
  } else {
    const bool afterEquals = head_ < key && tail_ <= key;
    node.order = afterEquals ? sequence : -sequence;
  }
  try {
    nodes_.push_back(node);
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (key < head_) head_ = key;
  if (tail_ < key) tail_ = key;
  ordered_ = false;
  return true;
}

void KeyList::Discard() {
  nodes_.clear();
  nodes_.shrink_to_fit();
  ordered_ = true;
}

const std::vector<KeyNode>& KeyList::InOrder() {
  if (!ordered_) {
    // In place, by the key's packed form and the place among equals: the
    // nodes are the only memory a record takes.
    std::sort(nodes_.begin(), nodes_.end(), [](const KeyNode& a, const KeyNode& b) {
      const uint64_t ka = LoadedKeyOf(a.key), kb = LoadedKeyOf(b.key);
      return ka != kb ? ka < kb : a.order < b.order;
    });
    ordered_ = true;
  }
  return nodes_;
}

}  // namespace pt
