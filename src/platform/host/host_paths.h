#pragma once
// DOS paths on the host: drive C: is the host's root, "\" and "/" separate
// components, and each component is found without regard to case.
#include <sys/stat.h>

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/platform.h"

namespace pt {

// Where a DOS path leads on the host.
struct HostPath {
  std::string directory;  // the host directory holding the last component
  std::string name;       // the existing entry's host name, else the name as given
  Text dosName;           // the last component as given
  bool exists = false;    // an entry of that name exists, in some case
  struct stat st {};      // what stat said of it when it was found
  std::string Full() const;
};

// The entry of directory that a DOS name stands for: the exact host name
// first, else the one whose upper-cased name equals it. kOk,
// kFileNotFound, or kAccessDenied (also when several match and none exactly).
// st, when given, gets what stat says of the entry found.
Byte FindEntry(const std::string& directory, const Text& dosName, std::string& hostName,
               struct stat* st = nullptr);
// The same answer found by reading the whole directory, whatever the name.
Byte FindEntryByListing(const std::string& directory, const Text& dosName, std::string& hostName);

// An entry of a host directory, with what stat says of the entry it leads to.
struct HostSpelling {
  std::string name;
  struct stat st;
};
// The entries of directory that a DOS name stands for, found without reading
// the directory: only an ASCII host byte gives a printable ASCII DOS byte
// other than "?", so a name made of those stands only for its own spellings
// with letters in either case, and for a name of few letters trying each
// spelling is cheaper than a listing. Sorted by host name; broken links are
// left out. False when the name is not of that kind, the directory cannot
// be opened, or the file system ignores case (two spellings are one entry):
// then only reading the directory tells.
bool FindSpellings(const std::string& directory, const Text& dosName,
                   std::vector<HostSpelling>& found);

// The DOS form of a host name: code page 437, upper-cased.
Text DosNameOf(std::string_view hostName);
// "C:\HOME\ANN" for "/home/ann", uncut: the caller decides what a path
// that does not fit a text means.
std::string DosPathOf(const std::string& hostPath);

// How one host platform finds the host entries that DOS paths stand for, with
// what it remembers: the paths it handed out, and, while found names are
// kept, the folders it has found and the names each holds.
class HostNames {
 public:
  // Resolves every component but the last: kOk, kInvalidDrive, kPathNotFound
  // or kAccessDenied. last is the last component (empty after a trailing "\").
  Byte ResolveParent(const Text& dosPath, std::string& directory, Text& last);
  // Resolves a whole path to an existing entry or to the name a new one would
  // get. An empty last component is kPathNotFound.
  Byte ResolvePath(const Text& dosPath, HostPath& out);
  // For a device name: 0 when the directory before its last component exists,
  // else the code of the missing part, as DOS finds a device only there.
  Byte DeviceDirectoryCode(const Text& dosPath);
  // Resolves every component as a directory, as a directory change does.
  Byte ResolveDirectory(const Text& dosPath, std::string& directory);

  // An absolute DOS path the platform handed out (the current directory, a
  // row picked from a search) stands for exactly hostPath from now on,
  // whatever other entries its upper-cased name could also mean.
  void RememberHostPath(const Text& dosPath, const std::string& hostPath);
  bool RememberedHostPath(const Text& dosPath, std::string& hostPath) const;

  // While on, folders and the names they hold are found once (see
  // Platform::KeepFoundNames).
  void Keep(bool on);
  bool Keeping() const { return keeping_; }
  // What was found is looked up again from now on.
  void Forget();
  // Whether, as far as what was found tells, no entry of directory can be
  // what dosName stands for. Only while kept, and only for a plain ASCII
  // name: then its host spellings are its case variants.
  bool KnownAbsent(const std::string& directory, const Text& dosName);
  // Whether, as far as what was found tells, directory holds exactly one
  // entry that dosName could stand for, and under exactly that spelling, so
  // that no other spelling needs a look. Only while kept, and only for a
  // plain ASCII name.
  bool KnownOnlySpelling(const std::string& directory, const Text& dosName);
  // The platform made an entry of that name in directory.
  void NoteMade(const std::string& directory, std::string_view hostName);

 private:
  struct Parsed;
  Byte Parse(const Text& path, Parsed& out, size_t keepLast);
  void StartAtRememberedDirectory(Parsed& parsed, size_t keepLast) const;
  Byte WalkParent(const Text& dosPath, std::string& directory, Text& last);
  const std::string& CurrentDirectory();

  // Absolute DOS paths handed out, by their upper-cased form
  // ("C:\\MAIL\\LIST.ADR"), and the host entry each stands for.
  std::map<std::string, std::string> remembered_;
  bool keeping_ = false;
  std::string currentDirectory_;  // while kept; empty until asked
  // While kept: each DOS folder path as typed (all of a path before its
  // last component) and the host directory it leads to.
  std::unordered_map<std::string, std::string> folders_;
  // While kept: for each host directory, hashes of the ASCII names it
  // holds, upper-cased and as spelled, sorted by the first. A name whose
  // upper-cased hash is missing is not there.
  struct HeldName {
    size_t upper, spelled;
    bool operator<(const HeldName& o) const { return upper < o.upper; }
  };
  const std::vector<HeldName>* HeldNamesOf(const std::string& directory);
  std::unordered_map<std::string, std::vector<HeldName>> held_;
};

std::string JoinHostPath(const std::string& directory, std::string_view name);

}  // namespace pt
