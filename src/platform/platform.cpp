/*
 * Packs dates, reads drives and devices out of DOS names, and tests names and attributes for
 * directory searches. The helpers keep no state; the one thing that moves is a search's own index.
 * A drive comes from the letter and colon in front of a name, a device from its last path
 * component. Wildcard matching splits name and pattern at the last dot and compares the halves
 * separately, ignoring ASCII case.
 */
#include "platform/platform.h"

#include <algorithm>

#include "platform/ascii.h"

namespace pt {

uint32_t PackDosTime(int year, int month, int day, int hour, int minute, int second) {
  // The year has seven bits counted from 1980, hence the clamp. The other fields are packed
  // unchecked, so callers keep them in range. 2024-03-15 13:45:30 gives date 0x586F and time
  // 0x6DAF, packed as 0x586F6DAF.
  year = std::clamp(year, 1980, 2107);
  const uint32_t date = (static_cast<uint32_t>(year - 1980) << 9) |
                        (static_cast<uint32_t>(month) << 5) | static_cast<uint32_t>(day);
  const uint32_t time = (static_cast<uint32_t>(hour) << 11) | (static_cast<uint32_t>(minute) << 5) |
                        static_cast<uint32_t>(second / 2);
  return (date << 16) | time;
}

Byte Platform::FindNext(DirSearch& search, DirEntryInfo& found) {
  // At the end found keeps its old value, and further calls give the same code.
  if (search.next >= search.entries.size()) return kNoMoreFiles;
  found = search.entries[search.next++];
  return kOk;
}

Byte DriveNumberOf(const Text& name) {
  if (name.size() < 2 || name[1] != ':') return 0;
  const Byte letter = AsciiUpper(name[0]);
  // "c:\X" gives 3, while "1:" gives kNoDriveNumber rather than 0, which would mean the current
  // drive.
  return (letter < 'A' || letter > 'Z') ? kNoDriveNumber : static_cast<Byte>(letter - 'A' + 1);
}

int32_t Platform::FreeSpaceOf(const Text& name) {
  const Byte drive = DriveNumberOf(name);
  return drive == kNoDriveNumber ? -1 : FreeSpace(drive);
}

bool IsDeviceName(const Text& name) { return name == "CON" || name == "PRN" || name == "NUL"; }

Device DeviceOf(const Text& name) {
  int start = 0;
  for (int i = 0; i < name.size(); ++i)
    if (name[i] == '\\' || name[i] == '/' || name[i] == ':') start = i + 1;
  // The base name stops at the first dot after start, so dots in directories do not count. For
  // "C:\DEV\con.txt" start is 7 and end is 10, three characters, which makes it CON.
  int end = name.size();
  for (int i = start; i < name.size(); ++i)
    if (name[i] == '.') {
      end = i;
      break;
    }
  if (end - start != 3) return Device::None;
  // A pattern such as CON.* is a search for files, never the device.
  if (HasWildcards(name.view().substr(static_cast<size_t>(start)))) return Device::None;
  char base[4] = {static_cast<char>(AsciiUpper(name[start])),
                  static_cast<char>(AsciiUpper(name[start + 1])),
                  static_cast<char>(AsciiUpper(name[start + 2])), 0};
  const std::string_view b(base, 3);
  if (b == "CON") return Device::Con;
  if (b == "PRN") return Device::Prn;
  if (b == "NUL") return Device::Nul;
  return Device::None;
}

bool HasWildcards(std::string_view name) {
  return name.find_first_of("*?") != std::string_view::npos;
}

Byte NewFileNameCode(std::string_view name) { return HasWildcards(name) ? kPathNotFound : kOk; }

Byte ReadDevice(uint32_t& done) {
  done = 0;
  return kOk;
}

bool MatchesAttributeMask(Byte attributes, Byte mask) {
  if (attributes & kAttrVolumeLabel) return (mask & kAttrVolumeLabel) != 0;
  const Byte special = attributes & (kAttrHidden | kAttrSystem | kAttrDirectory);
  // Read-only and archive bits never exclude an entry. A hidden directory (0x12) under mask 0x10
  // leaves 0x02 and is refused.
  return (special & ~mask) == 0;
}

// '*' matches the rest of the base name or extension; '?' any one character
// (or none at the end of a part), as DOS does.
static bool MatchPart(std::string_view name, std::string_view pattern) {
  size_t i = 0;
  for (size_t p = 0; p < pattern.size(); ++p) {
    const char c = pattern[p];
    // Whatever follows the star in this part of the pattern is ignored.
    if (c == '*') return true;
    if (c == '?') {
      if (i < name.size()) ++i;
      continue;
    }
    if (i >= name.size() ||
        AsciiUpper(static_cast<Byte>(name[i])) != AsciiUpper(static_cast<Byte>(c)))
      return false;
    ++i;
  }
  return i == name.size();
}

bool MatchesDosPattern(const Text& name, const Text& pattern) {
  const std::string_view n = name.view();
  const std::string_view p = pattern.view();
  if (!HasWildcards(p)) {
    if (n.size() != p.size()) return false;
    for (size_t i = 0; i < n.size(); ++i)
      if (AsciiUpper(static_cast<Byte>(n[i])) != AsciiUpper(static_cast<Byte>(p[i]))) return false;
    return true;
  }
  // Without this, "*" would match only names with no extension, since its own extension part is
  // empty.
  if (p == "*.*" || p == "*") return true;
  auto split = [](std::string_view s) {
    const size_t dot = s.rfind('.');
    // The two directory links stay whole; splitting at their dots would leave pieces that are not
    // names.
    if (dot == std::string_view::npos || s == "." || s == "..")
      return std::pair{s, std::string_view()};
    return std::pair{s.substr(0, dot), s.substr(dot + 1)};
  };
  auto [nb, ne] = split(n);
  auto [pb, pe] = split(p);
  return MatchPart(nb, pb) && MatchPart(ne, pe);
}

}  // namespace pt
