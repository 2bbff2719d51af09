#include "platform/host/host_paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/ascii.h"
#include "platform/host/cp437.h"

namespace pt {

namespace {

bool IsSeparator(Byte c) { return c == '\\' || c == '/'; }

struct ParsedPath {
  std::string base;              // host directory the components start from
  std::vector<std::string> parts;  // code page 437
  bool trailingSeparator = false;
};

std::string CurrentHostDirectory() {
  std::string buffer(4096, '\0');
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE || buffer.size() > (1u << 20)) return std::string();
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return buffer;
}

Byte Parse(const Text& path, ParsedPath& out) {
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

Byte FindEntry(const std::string& directory, const Text& dosName, std::string& hostName) {
  const std::string exact = Cp437ToUtf8(dosName.view());
  struct stat st;
  if (stat(JoinHostPath(directory, exact).c_str(), &st) == 0) {
    hostName = exact;
    return kOk;
  }
  if (errno == EACCES) return kAccessDenied;
  DIR* dir = opendir(directory.c_str());
  if (dir == nullptr) return errno == EACCES ? kAccessDenied : kFileNotFound;
  const std::string wanted = AsciiUpper(dosName.view());
  bool found = false;
  while (dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (AsciiUpper(Utf8ToCp437(name)) != wanted) continue;
    if (found && std::string_view(hostName) <= name) continue;
    // A broken link is no entry.
    if (stat(JoinHostPath(directory, name).c_str(), &st) != 0) continue;
    hostName = name;
    found = true;
  }
  closedir(dir);
  return found ? kOk : kFileNotFound;
}

Byte ResolveParent(const Text& dosPath, std::string& directory, Text& last) {
  ParsedPath parsed;
  if (const Byte code = Parse(dosPath, parsed); code != kOk) return code;
  directory = parsed.base;
  last.clear();
  if (parsed.parts.empty()) return kOk;
  const size_t walk = parsed.trailingSeparator ? parsed.parts.size() : parsed.parts.size() - 1;
  for (size_t i = 0; i < walk; ++i)
    if (const Byte code = Descend(directory, parsed.parts[i]); code != kOk) return code;
  if (!parsed.trailingSeparator) last = Text(parsed.parts.back());
  return kOk;
}

Byte ResolvePath(const Text& dosPath, HostPath& out) {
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
  if (const Byte code = Parse(dosPath, parsed); code != kOk) return code;
  directory = parsed.base;
  for (const std::string& part : parsed.parts)
    if (const Byte code = Descend(directory, part); code != kOk) return code;
  return kOk;
}

Text DosNameOf(std::string_view hostName) { return Text(AsciiUpper(Utf8ToCp437(hostName))); }

Text DosPathOf(const std::string& hostPath) {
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
  return Text(out);
}

}  // namespace pt
