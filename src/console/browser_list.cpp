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
  hostNames_.push_back(found.hostName);
  return true;
}

DirEntryInfo DirectoryList::Found(int i) const {
  const DirEntry& entry = (*this)[i];
  DirEntryInfo found;
  found.name = entry.name;
  found.attributes = entry.attributes;
  found.size = entry.size;
  found.time = entry.time;
  found.hostName = hostNames_[static_cast<size_t>(i)];
  return found;
}

void DirectoryList::Discard() {
  budget_.Give(kDirEntryCost * static_cast<uint32_t>(entries_.size()));
  entries_.clear();
  hostNames_.clear();
}

}  // namespace pt
