// The key of a record and the ordered list of keys.
#include <algorithm>
#include <cstring>

#include "mailer/mailer.h"
#include "platform/ascii.h"
#include "sort/sort.h"

namespace pt {

namespace {

// The first `take` characters of the field at pos as the field reader shows
// them ("_" a space, letters capitals), where a shorter field is followed by
// the space the reader puts after it; an empty field mark gives nothing.
static_assert(FieldWidth > 5, "the reader cuts no field the key takes");
void AppendKeyPart(SortKey& key, const Byte* line, int size, int pos, int take) {
  if (pos >= size || line[pos] == EmptyFieldMark) return;
  int n = 0;
  for (; n < take && pos + n < size && line[pos + n] != ' '; ++n) {
    const Byte c = line[pos + n];
    key.bytes[key.length++] = c == '_' ? Byte{' '} : AsciiUpper(c);
  }
  if (n < take) key.bytes[key.length++] = ' ';
}

// The start of the next field: past the word at pos and the spaces after it.
int NextField(const Byte* line, int size, int pos) {
  while (pos < size && line[pos] != ' ') ++pos;
  while (pos < size && line[pos] == ' ') ++pos;
  return pos;
}

// The key's bytes from the top, then its length: as integers these order
// as Compare does, since a shorter key is padded with zeros and its length
// decides only between keys whose bytes are all the same.
static_assert(kSortKeyLength <= 7, "a key and its length fill one word");
uint64_t PackedKeyOf(const SortKey& key) {
  uint64_t packed = 0;
  for (int i = 0; i < kSortKeyLength; ++i)
    packed = packed << 8 | (i < key.length ? key.bytes[static_cast<size_t>(i)] : 0);
  return packed << 8 | key.length;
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
  const Byte* line = recordLine.data();
  const int size = recordLine.size();
  int pos = size == 0 ? 0 : 1;
  for (int n = 0; n < 4; ++n) pos = NextField(line, size, pos);
  SortKey key;
  AppendKeyPart(key, line, size, pos, 5);
  AppendKeyPart(key, line, size, NextField(line, size, pos), 2);
  return key;
}

uint32_t LineCheckOf(std::string_view line, uint32_t check) {
  // Eight bytes a step: the check is taken twice for every byte sorted.
  uint64_t h = check ^ (static_cast<uint64_t>(line.size()) << 40);
  size_t i = 0;
  for (; i + 8 <= line.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, line.data() + i, 8);
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    h ^= h >> 29;
  }
  uint64_t tail = 0;
  std::memcpy(&tail, line.data() + i, line.size() - i);
  h = (h ^ tail ^ 0xFF) * 0x9E3779B97F4A7C15ull;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

bool KeyList::Insert(KeyNode node) {
  if (!budget_.Take(kKeyNodeCharge)) return false;
  // The list is kept as keys with a place among equals and ordered once,
  // before writing; the place is what walking a linked list would give.
  const int32_t sequence = static_cast<int32_t>(nodes_.size()) + 1;
  if (nodes_.empty()) {
    head_ = tail_ = node.key;
  } else {
    const bool afterEquals = !(node.key <= head_) && tail_ <= node.key;
    node.order = afterEquals ? sequence : -sequence;
    if (node.key < head_) head_ = node.key;
    if (tail_ < node.key) tail_ = node.key;
  }
  nodes_.push_back(node);
  ordered_ = false;
  return true;
}

void KeyList::Discard() {
  budget_.Give(static_cast<uint32_t>(nodes_.size()) * kKeyNodeCharge);
  nodes_.clear();
  nodes_.shrink_to_fit();
  ordered_ = true;
}

const std::vector<KeyNode>& KeyList::InOrder() {
  if (!ordered_) {
    // Each record as two words that order as (key, place among equals) do,
    // so the sort compares integers instead of bytes.
    struct Entry {
      uint64_t key, placeAndIndex;
      bool operator<(const Entry& o) const {
        return key != o.key ? key < o.key : placeAndIndex < o.placeAndIndex;
      }
    };
    std::vector<Entry> entries(nodes_.size());
    for (size_t i = 0; i < nodes_.size(); ++i) {
      const uint32_t place = static_cast<uint32_t>(nodes_[i].order) ^ 0x80000000u;
      entries[i] = {PackedKeyOf(nodes_[i].key), static_cast<uint64_t>(place) << 32 | i};
    }
    std::sort(entries.begin(), entries.end());
    std::vector<KeyNode> sorted;
    sorted.reserve(nodes_.size());
    for (const Entry& e : entries) sorted.push_back(nodes_[static_cast<uint32_t>(e.placeAndIndex)]);
    nodes_.swap(sorted);
    ordered_ = true;
  }
  return nodes_;
}

}  // namespace pt
