// The headless platform's drives, paths, directories and directory search,
// and the test's helpers for setting up and reading the disks.
#include <stdexcept>

#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_state.h"

namespace pt {

namespace headless {

static bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Cuts after the last separator, or after a drive's colon, which counts only as the second
// character. "A:\TEXT\X.TXT" gives "A:\TEXT\" and "X.TXT", "A:X" gives "A:" and "X", and a plain
// "X" gives an empty first part, which Resolve takes as the current directory.
std::pair<std::string_view, std::string_view> SplitLast(std::string_view path) {
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i)
    if (IsSeparator(path[i]) || (i == 1 && path[i] == ':')) start = i + 1;
  return {path.substr(0, start), path.substr(start)};
}

// Gives 0 for A in either case and -1 for anything but a letter, an index DriveAt answers with
// null.
static int DriveIndexOfLetter(char letter) {
  const Byte u = AsciiUpper(static_cast<Byte>(letter));
  return (u >= 'A' && u <= 'Z') ? u - 'A' : -1;
}

}  // namespace headless

using headless::Drive;
using headless::Node;
using headless::Resolved;

// Null for an index out of range and for a slot without a drive. The pointer leads into the drives
// table itself, so changes made through it are kept.
Drive* HeadlessPlatform::State::DriveAt(int index) {
  if (index < 0 || index >= static_cast<int>(drives.size()) || !drives[index]) return nullptr;
  return &*drives[index];
}

// Walks a path from the root or the current directory to its node. kOk does not mean that the file
// exists: when just the last name is missing, out.node is null, while parent, leaf and components
// tell where it would go. Callers must test node before they use it.
Byte HeadlessPlatform::State::Resolve(std::string_view path, Resolved& out,
                                      ResolveOptions options) {
  out = Resolved{};
  int drive = currentDrive;
  if (path.size() >= 2 && path[1] == ':') {
    drive = headless::DriveIndexOfLetter(path[0]);
    if (drive < 0) return options.invalidDriveCode;
    path.remove_prefix(2);
  }
  Drive* d = DriveAt(drive);
  if (!d) return options.invalidDriveCode;
  if (d->notReady && !options.ignoreNotReady) return kDriveNotReady;
  out.drive = drive;

  // chain holds the nodes from the root down to the present place and names the keys that led
  // there, so chain is one longer than names. Both must grow and shrink together.
  std::vector<std::shared_ptr<Node>> chain{d->root};
  std::vector<std::string> names;
  // The drive prefix is already gone, so "B:X" starts in B's own current directory, and "B:\X"
  // starts at its root.
  if (path.empty() || !headless::IsSeparator(path[0])) {
    for (const std::string& key : d->currentDirectory) {
      auto it = chain.back()->children.find(key);
      // The current directory was removed behind the program's back.
      if (it == chain.back()->children.end() || !it->second->IsDirectory()) return kPathNotFound;
      chain.push_back(it->second);
      names.push_back(key);
    }
  }

  std::vector<std::string_view> parts;
  size_t begin = 0;
  // Runs one step past the end to close the last part. Empty parts and "." are dropped, so
  // "\TEXT\\A.TXT\" gives TEXT and A.TXT.
  for (size_t i = 0; i <= path.size(); ++i)
    if (i == path.size() || headless::IsSeparator(path[i])) {
      const std::string_view part = path.substr(begin, i - begin);
      if (!part.empty() && part != ".") parts.push_back(part);
      begin = i + 1;
    }

  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    const bool last = i + 1 == parts.size();
    if (part == "..") {
      // Only the root is left in the chain, and nothing lies above it.
      if (chain.size() == 1) return kPathNotFound;
      chain.pop_back();
      names.pop_back();
      continue;
    }
    Node& dir = *chain.back();
    // Tested when a further part follows, so a file may end a path but cannot have a name looked
    // up inside it.
    if (!dir.IsDirectory()) return kPathNotFound;
    const std::string key = AsciiUpper(part);
    auto it = dir.children.find(key);
    if (it == dir.children.end()) {
      // A missing last name is a normal result, needed for creating files. leaf keeps the caller's
      // spelling, while the key in components is in upper case.
      if (last) {
        out.parent = chain.back();
        out.leaf = std::string(part);
        out.components = names;
        out.components.push_back(key);
        return kOk;
      }
      // Only directories in the middle of a path are made here; the last name is left to the
      // caller.
      if (!options.makeDirectories || HasWildcards(part)) return kPathNotFound;
      auto made = std::make_shared<Node>();
      made->name = std::string(part);
      made->attributes = kAttrDirectory;
      made->time = HeadlessPlatform::kDefaultFileTime;
      // emplace returns the new entry, so the walk goes on into the directory just made.
      it = dir.children.emplace(key, made).first;
    }
    chain.push_back(it->second);
    names.push_back(key);
  }
  out.node = chain.back();
  // parent stays null for the root alone, which AddFile and AddDirectory use to recognize it.
  if (chain.size() > 1) out.parent = chain[chain.size() - 2];
  out.leaf = out.node->name;
  out.components = names;
  return kOk;
}

// Path lookup for the test helpers: it works on a drive set to not ready, and it throws instead of
// returning a code. A missing last name still passes, with a null node.
Resolved HeadlessPlatform::State::ResolveForTest(const std::string& path, bool makeDirectories) {
  Resolved r;
  ResolveOptions options;
  options.ignoreNotReady = true;
  options.makeDirectories = makeDirectories;
  if (Resolve(path, r, options) != kOk) throw std::out_of_range("no such path: " + path);
  return r;
}

// --- Drives and directories.

Byte HeadlessPlatform::CurrentDrive() { return static_cast<Byte>(s_->currentDrive); }

// Drive 0 means the current one, 1 is A and 2 is B. The path is put together from stored keys, so
// it is in upper case, and it ends in a backslash only at the root: "A:\" but "A:\TEXT".
Byte HeadlessPlatform::GetCurrentDirectory(Byte drive, Text& path) {
  const int index = drive == 0 ? s_->currentDrive : drive - 1;
  Drive* d = s_->DriveAt(index);
  if (!d) return kInvalidDrive;
  std::string p;
  p += static_cast<char>('A' + index);
  p += ":\\";
  for (size_t i = 0; i < d->currentDirectory.size(); ++i) {
    if (i > 0) p += '\\';
    p += d->currentDirectory[i];
  }
  path = std::string_view(p);
  return kOk;
}

Byte HeadlessPlatform::ChangeDirectory(const Text& path) {
  std::string_view p = path.view();
  if (p.size() >= 2 && p[1] == ':') {
    const int index = headless::DriveIndexOfLetter(p[0]);
    if (!s_->DriveAt(index)) return kInvalidDrive;
    // The drive changes before the directory is looked up, and it stays changed if the rest of the
    // path then fails.
    s_->currentDrive = index;
    if (p.size() == 2) return kOk;
  }
  // Resolve would take an empty path as the current directory and succeed, so it is refused here.
  if (p.empty()) return kPathNotFound;
  Resolved r;
  State::ResolveOptions options;
  options.invalidDriveCode = kInvalidDrive;
  const Byte code = s_->Resolve(p, r, options);
  if (code != kOk) return code;
  if (!r.node || !r.node->IsDirectory()) return kPathNotFound;
  // components is the full list of keys from the root with ".." already worked out, the form
  // Resolve walks for relative paths.
  s_->DriveAt(r.drive)->currentDirectory = r.components;
  return kOk;
}

int32_t HeadlessPlatform::FreeSpace(Byte drive) {
  Drive* d = s_->DriveAt(drive == 0 ? s_->currentDrive : drive - 1);
  // -1 marks a drive that is missing or not ready, so that it differs from a full disk's 0.
  if (!d || d->notReady) return -1;
  return d->freeSpace;
}

// --- Directory search.

Byte HeadlessPlatform::FindFirst(const Text& pattern, Byte attributeMask, DirSearch& search,
                                 DirEntryInfo& found) {
  // Collects all matches at once into search, so files made or deleted later do not change a
  // search under way.
  search = DirSearch{};
  const auto [dirPart, last] = headless::SplitLast(pattern.view());
  Resolved dir;
  const Byte code = s_->Resolve(dirPart, dir);
  if (code != kOk) return code;
  // The node is null when the last directory of the path is missing. An empty last part, as in
  // "A:\", leaves nothing to search for.
  if (!dir.node || !dir.node->IsDirectory() || last.empty()) return kPathNotFound;

  const Device device = DeviceOf(Text(last));
  if (device != Device::None && !HasWildcards(last)) {
    // Indexed by the Device value, so the names must stay in the order of that enumeration. A
    // device entry is added without a look at the attribute mask.
    static const char* const kNames[] = {"", "CON", "PRN", "NUL"};
    DirEntryInfo entry;
    entry.name = kNames[static_cast<int>(device)];
    entry.time = kDefaultFileTime;
    search.entries.push_back(entry);
  } else {
    // The names compared below are upper-case keys, so the mask must be in upper case as well.
    const Text mask = Text(AsciiUpper(last));
    auto consider = [&](std::string_view name, Byte attributes, int32_t size, uint32_t time) {
      DirEntryInfo entry;
      entry.name = name;
      entry.attributes = attributes;
      entry.size = size;
      entry.time = time;
      if (MatchesAttributeMask(attributes, attributeMask) && MatchesDosPattern(entry.name, mask))
        search.entries.push_back(entry);
    };
    const Node& node = *dir.node;
    // A subdirectory lists "." and ".."; the root has no parent and offers the volume label
    // instead, if one is set. These entries pass through the same mask and pattern as files.
    if (dir.parent) {
      consider(".", kAttrDirectory, 0, node.time);
      consider("..", kAttrDirectory, 0, node.time);
    } else if (const Drive* d = s_->DriveAt(dir.drive); !d->label.empty()) {
      consider(AsciiUpper(d->label), kAttrVolumeLabel, 0, kDefaultFileTime);
    }
    for (const auto& [key, child] : node.children)
      consider(key, child->attributes, static_cast<int32_t>(child->contents.size()), child->time);
  }
  if (search.entries.empty()) return kNoMoreFiles;
  found = search.entries[0];
  // Entry 0 has just been handed out, so the search goes on from 1.
  search.next = 1;
  return kOk;
}

// --- The test's hand on the disks.

Drive& HeadlessPlatform::State::DriveForTest(char letter) {
  Drive* d = DriveAt(headless::DriveIndexOfLetter(letter));
  if (!d) throw std::out_of_range(std::string("no drive ") + letter);
  return *d;
}

void HeadlessPlatform::AddDrive(char letter, int32_t freeSpace) {
  const int index = headless::DriveIndexOfLetter(letter);
  if (index < 0) throw std::out_of_range(std::string("not a drive letter: ") + letter);
  // Adding a drive that is already there keeps its files and settings and changes only its free
  // space.
  if (!s_->drives[index]) {
    Drive d;
    d.root = std::make_shared<Node>();
    d.root->attributes = kAttrDirectory;
    d.root->time = kDefaultFileTime;
    s_->drives[index] = std::move(d);
  }
  s_->drives[index]->freeSpace = freeSpace;
}

void HeadlessPlatform::SetFreeSpace(char letter, int32_t freeSpace) {
  s_->DriveForTest(letter).freeSpace = freeSpace;
}

void HeadlessPlatform::SetWriteProtected(char letter, bool on) {
  s_->DriveForTest(letter).writeProtected = on;
}

void HeadlessPlatform::SetNotReady(char letter, bool on) { s_->DriveForTest(letter).notReady = on; }

void HeadlessPlatform::SetVolumeLabel(char letter, const std::string& label) {
  s_->DriveForTest(letter).label = label;
}

// Makes the missing directories on the way. An existing file keeps its node, so handles open on it
// see the new contents. The drive's free space is not charged; a test that needs it lower must set
// it.
void HeadlessPlatform::AddFile(const std::string& path, const std::string& contents,
                               Byte attributes, uint32_t time) {
  Resolved r = s_->ResolveForTest(path, true);
  if (!r.parent) throw std::out_of_range("not a file name: " + path);
  if (r.node && r.node->IsDirectory()) throw std::out_of_range("a directory: " + path);
  if (!r.node) {
    r.node = std::make_shared<Node>();
    r.node->name = r.leaf;
    r.parent->children.emplace(AsciiUpper(r.leaf), r.node);
  }
  // The directory bit is masked out, since this node holds contents and not children.
  r.node->attributes = static_cast<Byte>(attributes & ~kAttrDirectory);
  r.node->time = time == 0 ? kDefaultFileTime : time;
  r.node->contents = contents;
}

void HeadlessPlatform::AddDirectory(const std::string& path, Byte attributes) {
  Resolved r = s_->ResolveForTest(path, true);
  // Directories above the last name were made by ResolveForTest, and an existing directory only
  // has its attributes changed.
  if (!r.parent) return;  // the root is always there
  if (r.node && !r.node->IsDirectory()) throw std::out_of_range("a file: " + path);
  if (!r.node) {
    r.node = std::make_shared<Node>();
    r.node->name = r.leaf;
    r.node->time = kDefaultFileTime;
    r.parent->children.emplace(AsciiUpper(r.leaf), r.node);
  }
  r.node->attributes = static_cast<Byte>(attributes | kAttrDirectory);
}

void HeadlessPlatform::RemoveFile(const std::string& path) {
  Resolved r = s_->ResolveForTest(path);
  if (!r.node || !r.parent) throw std::out_of_range("nothing to remove: " + path);
  // Acts whatever the attributes or write protection say, and leaves the free space as it is. A
  // directory goes with all it holds.
  r.parent->children.erase(AsciiUpper(r.leaf));
}

bool HeadlessPlatform::Exists(const std::string& path) const {
  Resolved r;
  State::ResolveOptions options;
  options.ignoreNotReady = true;
  // Resolve also returns kOk for a missing last name, so the node decides. A bad drive or
  // directory gives false, not an exception.
  return s_->Resolve(path, r, options) == kOk && r.node != nullptr;
}

const Node& HeadlessPlatform::State::NodeForTest(const std::string& path) {
  Resolved r = ResolveForTest(path);
  if (!r.node) throw std::out_of_range("no such file: " + path);
  // The tree owns the node, not the local r, so the reference holds only while the entry stays in
  // its directory.
  return *r.node;
}

std::string HeadlessPlatform::FileContents(const std::string& path) const {
  const Node& node = s_->NodeForTest(path);
  if (node.IsDirectory()) throw std::out_of_range("a directory: " + path);
  return node.contents;
}

Byte HeadlessPlatform::FileAttributes(const std::string& path) const {
  return s_->NodeForTest(path).attributes;
}

uint32_t HeadlessPlatform::FileTime(const std::string& path) const {
  return s_->NodeForTest(path).time;
}

}  // namespace pt
