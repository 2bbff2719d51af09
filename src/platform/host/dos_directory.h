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
// The entries a search for last (a DOS name or pattern) has to look at: the
// whole listing for a pattern with wildcards; for a name without them only
// the listing's entries of that name, in the same order, found without
// building the listing, so that looking for one name in a full directory
// takes no more memory than in an empty one.
Byte ListEntriesFor(const std::string& directory, const Text& last,
                    std::vector<DirEntryInfo>& entries);
// The entries of directory under exactly the host name given, known to be
// its only spelling: the entry as a listing shows it, or none when it is no
// file or directory or has gone.
void ListEntryNamed(const std::string& directory, const std::string& hostName,
                    std::vector<DirEntryInfo>& entries);
// The same entries found by reading the whole directory, whatever the name.
Byte ListEntriesForByListing(const std::string& directory, const Text& last,
                             std::vector<DirEntryInfo>& entries);

}  // namespace pt
