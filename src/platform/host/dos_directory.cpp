#include "platform/host/dos_directory.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/host/dos_errors.h"
#include "platform/host/host_paths.h"

namespace pt {

namespace {

DirEntryInfo Describe(const struct stat& st, std::string_view hostName, Text dosName) {
  DirEntryInfo info;
  info.name = dosName;
  info.hostName = hostName;
  info.attributes = DosAttributesOf(st, hostName);
  info.size =
      S_ISREG(st.st_mode) ? static_cast<int32_t>(std::min<off_t>(st.st_size, INT32_MAX)) : 0;
  info.time = DosTimeOf(st.st_mtime);
  return info;
}

}  // namespace

uint32_t DosTimeOf(time_t t) {
  struct tm local = {};
  if (localtime_r(&t, &local) == nullptr) return PackDosTime(1980, 1, 1, 0, 0, 0);
  const int year = local.tm_year + 1900;
  if (year < 1980) return PackDosTime(1980, 1, 1, 0, 0, 0);
  if (year > 2107) return PackDosTime(2107, 12, 31, 23, 59, 58);
  return PackDosTime(year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     std::min(local.tm_sec, 59));
}

time_t HostTimeOf(uint32_t dosTime) {
  struct tm local = {};
  local.tm_year = static_cast<int>((dosTime >> 25) & 0x7F) + 80;
  local.tm_mon = static_cast<int>((dosTime >> 21) & 0x0F) - 1;
  local.tm_mday = static_cast<int>((dosTime >> 16) & 0x1F);
  local.tm_hour = static_cast<int>((dosTime >> 11) & 0x1F);
  local.tm_min = static_cast<int>((dosTime >> 5) & 0x3F);
  local.tm_sec = static_cast<int>(dosTime & 0x1F) * 2;
  local.tm_isdst = -1;
  return mktime(&local);
}

Byte DosAttributesOf(const struct stat& st, std::string_view hostName) {
  Byte attributes = 0;
  if (S_ISDIR(st.st_mode)) attributes |= kAttrDirectory;
  if (S_ISREG(st.st_mode)) attributes |= kAttrArchive;
  if ((st.st_mode & S_IWUSR) == 0) attributes |= kAttrReadOnly;
  if (!hostName.empty() && hostName[0] == '.' && hostName != "." && hostName != "..")
    attributes |= kAttrHidden;
  return attributes;
}

namespace {

// The entries of directory whose DOS names keep passes, in the order of a
// whole listing. Names are compared before anything else is looked at, so
// an entry that is not kept costs no stat and no memory.
template <typename Keep>
Byte ListEntries(const std::string& directory, Keep keep, std::vector<DirEntryInfo>& entries) {
  entries.clear();
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return errno == ENOENT ? Byte{kPathNotFound} : DosCodeOf(errno);
  struct Found {
    DirEntryInfo info;
    std::string hostName;
  };
  std::vector<Found> found;
  while (dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    Text dosName = DosNameOf(name);
    if (!keep(dosName)) continue;
    struct stat st;
    if (stat(JoinHostPath(directory, name).c_str(), &st) != 0) continue;
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;
    found.push_back({Describe(st, name, std::move(dosName)), std::string(name)});
  }
  closedir(dir);
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if (a.info.name.view() != b.info.name.view()) return a.info.name.view() < b.info.name.view();
    return a.hostName < b.hostName;
  });
  if (directory != "/") {
    struct stat st;
    if (keep(Text(".")) && stat(directory.c_str(), &st) == 0)
      entries.push_back(Describe(st, ".", Text(".")));
    if (keep(Text("..")) && stat(JoinHostPath(directory, "..").c_str(), &st) == 0)
      entries.push_back(Describe(st, "..", Text("..")));
  }
  for (Found& f : found) entries.push_back(std::move(f.info));
  return kOk;
}

}  // namespace

Byte ListDirectory(const std::string& directory, std::vector<DirEntryInfo>& entries) {
  return ListEntries(
      directory, [](const Text&) { return true; }, entries);
}

Byte ListEntriesForByListing(const std::string& directory, const Text& last,
                             std::vector<DirEntryInfo>& entries) {
  if (HasWildcards(last.view())) return ListDirectory(directory, entries);
  return ListEntries(
      directory, [&last](const Text& name) { return MatchesDosPattern(name, last); }, entries);
}

void ListEntryNamed(const std::string& directory, const std::string& hostName,
                    std::vector<DirEntryInfo>& entries) {
  entries.clear();
  struct stat st;
  if (stat(JoinHostPath(directory, hostName).c_str(), &st) != 0) return;
  if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode))
    entries.push_back(Describe(st, hostName, DosNameOf(hostName)));
}

Byte ListEntriesFor(const std::string& directory, const Text& last,
                    std::vector<DirEntryInfo>& entries) {
  std::vector<HostSpelling> found;
  if (!FindSpellings(directory, last, found))
    return ListEntriesForByListing(directory, last, entries);
  entries.clear();
  for (const HostSpelling& spelling : found)
    if (S_ISREG(spelling.st.st_mode) || S_ISDIR(spelling.st.st_mode))
      entries.push_back(Describe(spelling.st, spelling.name, DosNameOf(spelling.name)));
  return kOk;
}

}  // namespace pt
