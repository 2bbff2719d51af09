#pragma once
// Address file sorting: the records of a run of numbered address files,
// ordered by postal code and state code, into numbered sorted files.
#include <array>
#include <cstdint>
#include <vector>

#include "address_record/address_record.h"
#include "console/console.h"

namespace pt {

inline constexpr int kSortKeyLength = kPostalKeyLength + kStateKeyLength;

// The first five characters of the postal code and the first two of the
// state code, as the field reader gives them (a short postal code keeps its
// trailing space). Compared as bytes; a key that begins a longer one is the
// smaller.
struct SortKey {
  std::array<Byte, kSortKeyLength> bytes{};
  uint8_t length = 0;

  Text AsText() const;
  friend int Compare(const SortKey& a, const SortKey& b);
  friend bool operator<(const SortKey& a, const SortKey& b) { return Compare(a, b) < 0; }
  friend bool operator<=(const SortKey& a, const SortKey& b) { return Compare(a, b) <= 0; }
};

// The key of a record line: column 1 counts as "*", so that a marker does
// not change how the fields are counted.
SortKey SortKeyOf(const Text& recordLine);

// One record: its key and where to find it again.
struct KeyNode {
  SortKey key;
  Byte sourceNumber = 0;
  bool hasContinuation = false;  // a split record: its continuation line follows
  uint32_t lineNumber = 0;       // of the record line, from 1
  uint32_t position = 0;         // where the record line begins in its file
  uint32_t lineCheck = 0;        // LineCheckOf the record line and its continuation
  int32_t order = 0;             // its place among records with the same key
};

// A check of the lines read for a record (their first 255 characters, all
// that the reading keeps), taken again when it is written so that a file
// changed in between is reported, never copied as if right.
uint32_t LineCheckOf(std::string_view line, uint32_t check = 0);

// The records read so far, ordered as insertion into a sorted list orders
// them: a record goes before those with an equal key, except that one whose
// key equals the last (and exceeds the first) goes after them. It holds as
// many records as the machine has memory for, in one node each (28 bytes),
// ordered where they stand.
class KeyList {
 public:
  KeyList() = default;
  KeyList(const KeyList&) = delete;
  KeyList& operator=(const KeyList&) = delete;

  // False, with nothing added, when the machine has no memory for one more.
  bool Insert(KeyNode node);
  void Discard();
  size_t size() const { return nodes_.size(); }
  // The records in key order.
  const std::vector<KeyNode>& InOrder();

 private:
  std::vector<KeyNode> nodes_;
  uint64_t head_ = 0, tail_ = 0;  // the smallest and largest key so far, packed
  bool ordered_ = true;
};

// Menu key S; the introduction screen comes again at every start over.
void SortAddressFiles(Program& p);

}  // namespace pt
