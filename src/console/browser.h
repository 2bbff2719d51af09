#pragma once
// The directory browser's list: the entries of one directory in the order the
// search returned them, each charged to the program's memory budget.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/memory_budget.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace pt {

struct DirEntry {
  Text name;  // the whole host name, so a long name chosen stays usable
  int32_t size = 0;
  uint32_t time = 0;  // DOS packed date (high word) and time (low word)
  Byte attributes = 0;
};

// What one entry costs in the budget: a 12-character name with its length
// byte, size, time, attributes and two far links.
inline constexpr uint32_t kDirEntryCost = 13 + 4 + 4 + 1 + 2 * 4;

// A circle: the last entry's next is the first, the first's previous the last.
class DirectoryList {
 public:
  explicit DirectoryList(MemoryBudget& budget) : budget_(budget) {}
  ~DirectoryList() { Discard(); }
  DirectoryList(const DirectoryList&) = delete;
  DirectoryList& operator=(const DirectoryList&) = delete;

  // False, with nothing added, when the budget cannot hold one more entry.
  bool Append(const DirEntryInfo& found);
  // Empties the list and gives its memory back.
  void Discard();

  int size() const { return static_cast<int>(entries_.size()); }
  const DirEntry& operator[](int i) const { return entries_[static_cast<size_t>(i)]; }
  // The entry as the search found it, to hand back to the platform when picked.
  DirEntryInfo Found(int i) const;
  int Next(int i) const { return i + 1 < size() ? i + 1 : 0; }
  int Previous(int i) const { return i > 0 ? i - 1 : size() - 1; }

 private:
  MemoryBudget& budget_;
  std::vector<DirEntry> entries_;
  std::vector<std::string> hostNames_;
};

// The row shown for an entry: name ("\" after a directory), size (not for
// directories and volume labels), date, time and attribute words.
Text DirEntryRow(const DirEntry& entry);

}  // namespace pt
