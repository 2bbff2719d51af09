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

std::string CurrentHostDirectory() {
  std::string buffer(4096, '\0');
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return std::string();
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return buffer;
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
            bool trySpellings, struct stat& st) {
  const std::string exact = Cp437ToUtf8(dosName.view());
  if (stat(JoinHostPath(directory, exact).c_str(), &st) == 0) {
    hostName = exact;
    return kOk;
  }
  if (errno == EACCES) return kAccessDenied;
  if (std::vector<HostSpelling> found; trySpellings && FindSpellings(directory, dosName, found)) {
    if (found.empty()) return kFileNotFound;
    hostName = found.back().name;
    st = found.back().st;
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
    struct stat entrySt;
    if (stat(JoinHostPath(directory, name).c_str(), &entrySt) != 0) continue;
    hostName = name;
    st = entrySt;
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

Byte FindEntry(const std::string& directory, const Text& dosName, std::string& hostName,
               struct stat* st) {
  struct stat unused;
  return LookUp(directory, dosName, hostName, true, st != nullptr ? *st : unused);
}

Byte FindEntryByListing(const std::string& directory, const Text& dosName, std::string& hostName) {
  struct stat unused;
  return LookUp(directory, dosName, hostName, false, unused);
}

struct HostNames::Parsed {
  std::string base;                // host directory the components start from
  std::vector<std::string> parts;  // code page 437
  bool trailingSeparator = false;
};

const std::string& HostNames::CurrentDirectory() {
  if (!keeping_ || currentDirectory_.empty()) currentDirectory_ = CurrentHostDirectory();
  return currentDirectory_;
}

Byte HostNames::Parse(const Text& path, Parsed& out, size_t keepLast) {
  int i = 0;
  if (path.size() >= 2 && path[1] == ':') {
    if (AsciiUpper(path[0]) != 'C') return kInvalidDrive;
    i = 2;
  }
  if (i < path.size() && IsSeparator(path[i])) {
    out.base = "/";
  } else {
    out.base = CurrentDirectory();
    if (out.base.empty()) return kPathNotFound;
  }
  std::string part;
  for (; i < path.size(); ++i) {
    const Byte c = path[i];
    if (IsSeparator(c)) {
      if (!part.empty()) out.parts.push_back(part);
      part.clear();
    } else if (c == 0) {
      // No host name can hold it: it marks a name cut to fit.
      NoteHostFailure(kPathNotFound, ENAMETOOLONG);
      return kPathNotFound;
    } else {
      part += static_cast<char>(c);
    }
  }
  if (!part.empty()) out.parts.push_back(part);
  out.trailingSeparator = part.empty();
  if (out.base == "/") StartAtRememberedDirectory(out, out.trailingSeparator ? 0 : keepLast);
  return kOk;
}

// Starts an absolute walk at the longest remembered directory that the
// path begins with, leaving at least keepLast components to walk.
void HostNames::StartAtRememberedDirectory(Parsed& parsed, size_t keepLast) const {
  if (remembered_.empty() || parsed.parts.size() <= keepLast) return;
  std::string key = "C:";
  size_t best = 0;
  std::string host;
  for (size_t k = 0; k + keepLast < parsed.parts.size(); ++k) {
    key += '\\';
    key += AsciiUpper(parsed.parts[k]);
    const auto found = remembered_.find(key);
    struct stat st;
    if (found != remembered_.end() && stat(found->second.c_str(), &st) == 0 &&
        S_ISDIR(st.st_mode)) {
      best = k + 1;
      host = found->second;
    }
  }
  if (best == 0) return;
  parsed.base = host;
  parsed.parts.erase(parsed.parts.begin(), parsed.parts.begin() + static_cast<long>(best));
}

Byte HostNames::WalkParent(const Text& dosPath, std::string& directory, Text& last) {
  Parsed parsed;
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

Byte HostNames::ResolveParent(const Text& dosPath, std::string& directory, Text& last) {
  if (!keeping_) return WalkParent(dosPath, directory, last);
  // The folder part as typed: the same bytes lead to the same folder while
  // names are kept.
  int folderEnd = 0;
  for (int i = 0; i < dosPath.size(); ++i)
    if (IsSeparator(dosPath[i]) || (i == 1 && dosPath[i] == ':')) folderEnd = i + 1;
  std::string folder(dosPath.view().substr(0, static_cast<size_t>(folderEnd)));
  const Text rest = dosPath.Sub(folderEnd, dosPath.size() - folderEnd);
  const bool plainLast = rest.view().find('\0') == std::string_view::npos && rest != "." &&
                         rest != ".." && !folder.empty();
  if (plainLast) {
    if (const auto found = folders_.find(folder); found != folders_.end()) {
      directory = found->second;
      last = rest;
      return kOk;
    }
  }
  const Byte code = WalkParent(dosPath, directory, last);
  if (code == kOk && plainLast && last == rest) folders_.emplace(std::move(folder), directory);
  return code;
}

Byte HostNames::DeviceDirectoryCode(const Text& dosPath) {
  std::string directory;
  Text last;
  return ResolveParent(dosPath, directory, last);
}

Byte HostNames::ResolvePath(const Text& dosPath, HostPath& out) {
  if (std::string remembered; RememberedHostPath(dosPath, remembered)) {
    const size_t slash = remembered.rfind('/');
    out.directory = slash == 0 ? std::string("/") : remembered.substr(0, slash);
    out.name = remembered.substr(slash + 1);
    out.dosName = DosNameOf(out.name);
    out.exists = stat(remembered.c_str(), &out.st) == 0;
    return kOk;
  }
  if (const Byte code = ResolveParent(dosPath, out.directory, out.dosName); code != kOk)
    return code;
  if (out.dosName.empty()) return kPathNotFound;
  if (out.dosName == "." || out.dosName == "..") {
    if (out.dosName == "..") GoUp(out.directory);
    out.name = ".";
    out.exists = true;
    if (stat(out.directory.c_str(), &out.st) != 0) out.st = {};
    return kOk;
  }
  if (KnownAbsent(out.directory, out.dosName)) {
    out.exists = false;
    out.name = Cp437ToUtf8(out.dosName.view());
    return kOk;
  }
  const Byte code = FindEntry(out.directory, out.dosName, out.name, &out.st);
  if (code == kAccessDenied) return code;
  out.exists = code == kOk;
  if (!out.exists) out.name = Cp437ToUtf8(out.dosName.view());
  return kOk;
}

Byte HostNames::ResolveDirectory(const Text& dosPath, std::string& directory) {
  Parsed parsed;
  if (const Byte code = Parse(dosPath, parsed, 0); code != kOk) return code;
  directory = parsed.base;
  for (const std::string& part : parsed.parts)
    if (const Byte code = Descend(directory, part); code != kOk) return code;
  return kOk;
}

void HostNames::RememberHostPath(const Text& dosPath, const std::string& hostPath) {
  const std::string key = KeyOf(dosPath);
  if (key.size() <= 2) return;
  // Asked again for the same path (the current directory before each file
  // a run notes), nothing found need be found again.
  const auto [at, added] = remembered_.try_emplace(key, hostPath);
  if (!added && at->second == hostPath) return;
  at->second = hostPath;
  folders_.clear();  // a walk may start there now
}

bool HostNames::RememberedHostPath(const Text& dosPath, std::string& hostPath) const {
  if (remembered_.empty()) return false;
  const std::string key = KeyOf(dosPath);
  const auto found = key.empty() ? remembered_.end() : remembered_.find(key);
  if (found == remembered_.end()) return false;
  hostPath = found->second;
  return true;
}

void HostNames::Keep(bool on) {
  keeping_ = on;
  Forget();
}

void HostNames::Forget() {
  currentDirectory_.clear();
  folders_.clear();
  held_.clear();
}

namespace {

// A name that only its own ASCII case variants can stand for.
bool IsPlainAsciiName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (const char ch : name) {
    const Byte c = static_cast<Byte>(ch);
    if (c < 0x20 || c > 0x7E || c == '*' || c == '?' || c == '/') return false;
  }
  return true;
}

size_t HashOfUpper(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) c = static_cast<char>(AsciiUpper(static_cast<Byte>(c)));
  return std::hash<std::string>{}(upper);
}

size_t HashAsSpelled(std::string_view name) { return std::hash<std::string_view>{}(name); }

}  // namespace

const std::vector<HostNames::HeldName>* HostNames::HeldNamesOf(const std::string& directory) {
  if (const auto held = held_.find(directory); held != held_.end()) return &held->second;
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return nullptr;
  std::vector<HeldName> names;
  // With room for the files a run makes (a run of numbered files ends at
  // 255), so that what a run holds does not grow with its output.
  names.reserve(256);
  while (dirent* entry = readdir(dir))
    // Any kind of entry counts: the look-up that follows decides.
    if (IsPlainAsciiName(entry->d_name))
      names.push_back({HashOfUpper(entry->d_name), HashAsSpelled(entry->d_name)});
  closedir(dir);
  std::sort(names.begin(), names.end());
  return &held_.emplace(directory, std::move(names)).first->second;
}

bool HostNames::KnownAbsent(const std::string& directory, const Text& dosName) {
  if (!keeping_ || !IsPlainAsciiName(dosName.view())) return false;
  const std::vector<HeldName>* names = HeldNamesOf(directory);
  if (names == nullptr) return false;
  return !std::binary_search(names->begin(), names->end(),
                             HeldName{HashOfUpper(dosName.view()), 0});
}

bool HostNames::KnownOnlySpelling(const std::string& directory, const Text& dosName) {
  if (!keeping_ || !IsPlainAsciiName(dosName.view())) return false;
  const std::vector<HeldName>* names = HeldNamesOf(directory);
  if (names == nullptr) return false;
  const auto [first, last] =
      std::equal_range(names->begin(), names->end(), HeldName{HashOfUpper(dosName.view()), 0});
  return last - first == 1 && first->spelled == HashAsSpelled(dosName.view());
}

void HostNames::NoteMade(const std::string& directory, std::string_view hostName) {
  const auto held = held_.find(directory);
  if (held == held_.end() || !IsPlainAsciiName(hostName)) return;
  std::vector<HeldName>& names = held->second;
  const HeldName made{HashOfUpper(hostName), HashAsSpelled(hostName)};
  names.insert(std::upper_bound(names.begin(), names.end(), made), made);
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
