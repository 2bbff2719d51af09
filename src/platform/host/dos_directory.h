#pragma once
// Host directory entries as a DOS directory search shows them.
#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pt {

// DOS packed local date and time of a host time, clamped to 1980-2107.
uint32_t DosTimeOf(time_t t);
// The host time of a DOS packed local date and time.
time_t HostTimeOf(uint32_t dosTime);

// The DOS attributes of a host entry of that name.
Byte DosAttributesOf(const struct stat& st, std::string_view hostName);

// The entries of a host directory: "." and ".." (not at the root), then
// regular files and directories in the order of their DOS names. Sockets,
// fifos, devices and broken links are left out.
Byte ListDirectory(const std::string& directory, std::vector<DirEntryInfo>& entries);
// The entries of ListDirectory whose DOS name is dosName (no wildcards), in
// the same order, found without building the whole listing: a search for
// one name in a full directory takes no more memory than in an empty one.
Byte ListEntriesNamed(const std::string& directory, const Text& dosName,
                      std::vector<DirEntryInfo>& entries);

}  // namespace pt
