#include "platform/host/host_paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <vector>

#include "platform/ascii.h"
#include "platform/code_page_437.h"
#include "platform/host/dos_errors.h"

namespace pt {

namespace {

bool IsSeparator(Byte c) { return c == '\\' || c == '/'; }

struct ParsedPath {
  std::string base;              // host directory the components start from
  std::vector<std::string> parts;  // code page 437
  bool trailingSeparator = false;
};

// Absolute DOS paths the platform handed out, by their upper-cased form
// ("C:\\MAIL\\LIST.ADR"), and the host entry each stands for.
std::map<std::string, std::string>& RememberedPaths() {
  static std::map<std::string, std::string> paths;
  return paths;
}

// The form a remembered path is looked up by; empty for a relative path.
std::string KeyOf(const Text& dosPath) {
  int i = 0;
  if (dosPath.size() >= 2 && dosPath[1] == ':') {
    if (AsciiUpper(dosPath[0]) != 'C') return std::string();
    i = 2;
  }
  if (i >= dosPath.size() || !IsSeparator(dosPath[i])) return std::string();
  std::string key = "C:";
  bool inPart = false;
  for (; i < dosPath.size(); ++i) {
    if (IsSeparator(dosPath[i])) {
      inPart = false;
      continue;
    }
    if (!inPart) key += '\\';
    inPart = true;
    key += static_cast<char>(AsciiUpper(dosPath[i]));
  }
  return key;
}

// Starts an absolute walk at the longest remembered directory that the
// path begins with, leaving at least keepLast components to walk.
void StartAtRememberedDirectory(ParsedPath& parsed, size_t keepLast) {
  const auto& remembered = RememberedPaths();
  if (remembered.empty() || parsed.parts.size() <= keepLast) return;
  std::string key = "C:";
  size_t best = 0;
  std::string host;
  for (size_t k = 0; k + keepLast < parsed.parts.size(); ++k) {
    key += '\\';
    key += AsciiUpper(parsed.parts[k]);
    const auto found = remembered.find(key);
    struct stat st;
    if (found != remembered.end() && stat(found->second.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      best = k + 1;
      host = found->second;
    }
  }
  if (best == 0) return;
  parsed.base = host;
  parsed.parts.erase(parsed.parts.begin(), parsed.parts.begin() + static_cast<long>(best));
}

std::string CurrentHostDirectory() {
  std::string buffer(4096, '\0');
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return std::string();
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return buffer;
}

Byte Parse(const Text& path, ParsedPath& out, size_t keepLast) {
  int i = 0;
  if (path.size() >= 2 && path[1] == ':') {
    if (AsciiUpper(path[0]) != 'C') return kInvalidDrive;
    i = 2;
  }
  if (i < path.size() && IsSeparator(path[i])) {
    out.base = "/";
  } else {
    out.base = CurrentHostDirectory();
    if (out.base.empty()) return kPathNotFound;
  }
  std::string part;
  for (; i < path.size(); ++i) {
    const Byte c = path[i];
    if (IsSeparator(c)) {
      if (!part.empty()) out.parts.push_back(part);
      part.clear();
    } else if (c == 0) {
      return kPathNotFound;  // no host name can hold it
    } else {
      part += static_cast<char>(c);
    }
  }
  if (!part.empty()) out.parts.push_back(part);
  out.trailingSeparator = part.empty();
  if (out.base == "/") StartAtRememberedDirectory(out, out.trailingSeparator ? 0 : keepLast);
  return kOk;
}

void GoUp(std::string& directory) {
  const size_t slash = directory.rfind('/');
  directory.erase(slash == 0 ? 1 : slash);
}

// Steps from directory into the directory named part.
Byte Descend(std::string& directory, const std::string& part) {
  if (part == ".") return kOk;
  if (part == "..") {
    GoUp(directory);
    return kOk;
  }
  std::string host;
  const Byte code = FindEntry(directory, Text(part), host);
  if (code == kAccessDenied) return code;
  if (code != kOk) return kPathNotFound;
  const std::string next = JoinHostPath(directory, host);
  struct stat st;
  if (stat(next.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kPathNotFound;
  directory = next;
  return kOk;
}

}  // namespace

std::string HostPath::Full() const { return JoinHostPath(directory, name); }

std::string JoinHostPath(const std::string& directory, std::string_view name) {
  std::string out = directory;
  if (out.empty() || out.back() != '/') out += '/';
  out += name;
  return out;
}

namespace {

// Spellings are tried only up to this many letters (16 spellings): a failed
// look-up costs about a tenth of reading a small directory, so beyond that
// trying them pays only in large directories.
constexpr size_t kMostLettersToSpell = 4;

bool IsAsciiLetter(Byte c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

struct LetterPlaces {
  size_t at[kMostLettersToSpell];
  size_t count = 0;
};

// The places of the letters of a name whose host spellings are exactly its
// case variants; false for any other name, and for one of more letters.
bool LettersOfPlainName(std::string_view name, LetterPlaces& letters) {
  if (name.empty() || name == "." || name == "..") return false;
  for (size_t i = 0; i < name.size(); ++i) {
    const Byte c = static_cast<Byte>(name[i]);
    // Non-ASCII host characters give controls, bytes above 127 or "?".
    if (c < 0x20 || c > 0x7E || c == '*' || c == '?' || c == '/') return false;
    if (!IsAsciiLetter(c)) continue;
    if (letters.count == kMostLettersToSpell) return false;
    letters.at[letters.count++] = i;
  }
  return true;
}

Byte LookUp(const std::string& directory, const Text& dosName, std::string& hostName,
            bool trySpellings) {
  const std::string exact = Cp437ToUtf8(dosName.view());
  struct stat st;
  if (stat(JoinHostPath(directory, exact).c_str(), &st) == 0) {
    hostName = exact;
    return kOk;
  }
  if (errno == EACCES) return kAccessDenied;
  if (std::vector<HostSpelling> found; trySpellings && FindSpellings(directory, dosName, found)) {
    if (found.empty()) return kFileNotFound;
    hostName = found.back().name;
    return found.size() > 1 ? kAccessDenied : kOk;
  }
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) {
    // Out of descriptors is no missing name: the caller may free one.
    if (errno == EMFILE || errno == ENFILE) return kTooManyOpenFiles;
    return errno == EACCES ? kAccessDenied : kFileNotFound;
  }
  const std::string wanted = AsciiUpper(dosName.view());
  int found = 0;
  while (dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (AsciiUpper(Utf8ToCp437(name)) != wanted) continue;
    // A broken link is no entry.
    if (stat(JoinHostPath(directory, name).c_str(), &st) != 0) continue;
    hostName = name;
    ++found;
  }
  closedir(dir);
  // Several entries the name could mean: refused rather than guessed.
  if (found > 1) {
    NoteHostFailure(kAccessDenied, "the name could mean more than one file");
    return kAccessDenied;
  }
  return found == 1 ? kOk : kFileNotFound;
}

}  // namespace

bool FindSpellings(const std::string& directory, const Text& dosName,
                   std::vector<HostSpelling>& found) {
  found.clear();
  LetterPlaces letters;
  if (!LettersOfPlainName(dosName.view(), letters)) return false;
  // Opened as a listing opens it, so that it fails the same way.
  const int dir = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return false;
  std::string spelling(dosName.view());
  bool oneEntry = false;
  for (unsigned variant = 0; variant < (1u << letters.count) && !oneEntry; ++variant) {
    for (size_t k = 0; k < letters.count; ++k) {
      char& letter = spelling[letters.at[k]];
      const Byte upper = AsciiUpper(static_cast<Byte>(letter));
      letter = static_cast<char>((variant >> k) & 1 ? upper | 0x20 : upper);
    }
    struct stat st;
    if (fstatat(dir, spelling.c_str(), &st, 0) != 0) continue;
    for (const HostSpelling& other : found)
      oneEntry = oneEntry || (other.st.st_dev == st.st_dev && other.st.st_ino == st.st_ino);
    found.push_back({spelling, st});
  }
  close(dir);
  // Also two links to one file: the listing shows each under its own name.
  if (oneEntry) {
    found.clear();
    return false;
  }
  std::sort(found.begin(), found.end(),
            [](const HostSpelling& a, const HostSpelling& b) { return a.name < b.name; });
  return true;
}

Byte FindEntry(const std::string& directory, const Text& dosName, std::string& hostName) {
  return LookUp(directory, dosName, hostName, true);
}

Byte FindEntryByListing(const std::string& directory, const Text& dosName,
                        std::string& hostName) {
  return LookUp(directory, dosName, hostName, false);
}

Byte ResolveParent(const Text& dosPath, std::string& directory, Text& last) {
  ParsedPath parsed;
  if (const Byte code = Parse(dosPath, parsed, 1); code != kOk) return code;
  directory = parsed.base;
  last.clear();
  if (parsed.parts.empty()) return kOk;
  const size_t walk = parsed.trailingSeparator ? parsed.parts.size() : parsed.parts.size() - 1;
  for (size_t i = 0; i < walk; ++i)
    if (const Byte code = Descend(directory, parsed.parts[i]); code != kOk) return code;
  if (!parsed.trailingSeparator) last = Text(parsed.parts.back());
  return kOk;
}

Byte DeviceDirectoryCode(const Text& dosPath) {
  std::string directory;
  Text last;
  return ResolveParent(dosPath, directory, last);
}

Byte ResolvePath(const Text& dosPath, HostPath& out) {
  if (std::string remembered; RememberedHostPath(dosPath, remembered)) {
    const size_t slash = remembered.rfind('/');
    out.directory = slash == 0 ? std::string("/") : remembered.substr(0, slash);
    out.name = remembered.substr(slash + 1);
    out.dosName = DosNameOf(out.name);
    struct stat st;
    out.exists = stat(remembered.c_str(), &st) == 0;
    return kOk;
  }
  if (const Byte code = ResolveParent(dosPath, out.directory, out.dosName); code != kOk)
    return code;
  if (out.dosName.empty()) return kPathNotFound;
  if (out.dosName == "." || out.dosName == "..") {
    if (out.dosName == "..") GoUp(out.directory);
    out.name = ".";
    out.exists = true;
    return kOk;
  }
  const Byte code = FindEntry(out.directory, out.dosName, out.name);
  if (code == kAccessDenied) return code;
  out.exists = code == kOk;
  if (!out.exists) out.name = Cp437ToUtf8(out.dosName.view());
  return kOk;
}

Byte ResolveDirectory(const Text& dosPath, std::string& directory) {
  ParsedPath parsed;
  if (const Byte code = Parse(dosPath, parsed, 0); code != kOk) return code;
  directory = parsed.base;
  for (const std::string& part : parsed.parts)
    if (const Byte code = Descend(directory, part); code != kOk) return code;
  return kOk;
}

void RememberHostPath(const Text& dosPath, const std::string& hostPath) {
  const std::string key = KeyOf(dosPath);
  if (key.size() > 2) RememberedPaths()[key] = hostPath;
}

bool RememberedHostPath(const Text& dosPath, std::string& hostPath) {
  const auto& remembered = RememberedPaths();
  if (remembered.empty()) return false;
  const std::string key = KeyOf(dosPath);
  const auto found = key.empty() ? remembered.end() : remembered.find(key);
  if (found == remembered.end()) return false;
  hostPath = found->second;
  return true;
}

Text DosNameOf(std::string_view hostName) { return Text(AsciiUpper(Utf8ToCp437(hostName))); }

std::string DosPathOf(const std::string& hostPath) {
  std::string out = "C:";
  size_t i = 0;
  while (i < hostPath.size()) {
    while (i < hostPath.size() && hostPath[i] == '/') ++i;
    if (i >= hostPath.size()) break;
    const size_t end = std::min(hostPath.find('/', i), hostPath.size());
    out += '\\';
    out += AsciiUpper(Utf8ToCp437(std::string_view(hostPath).substr(i, end - i)));
    i = end;
  }
  if (out.size() == 2) out += '\\';
  return out;
}

}  // namespace pt
