#include "console/browser.h"

namespace pt {

bool DirectoryList::Append(const DirEntryInfo& found) {
  if (!budget_.Take(kDirEntryCost)) return false;
  DirEntry entry;
  entry.name = found.name;
  entry.size = found.size;
  entry.time = found.time;
  entry.attributes = found.attributes;
  entries_.push_back(entry);
  return true;
}

void DirectoryList::Discard() {
  budget_.Give(kDirEntryCost * static_cast<uint32_t>(entries_.size()));
  entries_.clear();
}

}  // namespace pt
