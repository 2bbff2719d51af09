// The headless platform's open files and devices: create, open, read, write,
// seek, cut, close, and the fault hooks that make them fail.
#include <algorithm>
#include <cstring>

#include "platform/headless/headless_platform.h"
#include "platform/headless/headless_state.h"

namespace pt {

using headless::Drive;
using headless::Node;
using headless::OpenFile;
using headless::Resolved;

namespace {
// DOS gives a program about twenty handles, five of them taken at start.
constexpr size_t kMaxOpenFiles = 15;
}  // namespace

// A device is found in any existing directory, as DOS finds it.
static Byte CheckDeviceDirectory(HeadlessPlatform::State& s, const Text& name) {
  Resolved dir;
  const Byte code = s.Resolve(headless::SplitLast(name.view()).first, dir);
  if (code != kOk) return code;
  // Resolve reports a missing last directory as kOk with a null node, so "A:\NODIR\CON" is turned
  // down here.
  return (dir.node && dir.node->IsDirectory()) ? kOk : kPathNotFound;
}

static FileHandle AddHandle(HeadlessPlatform::State& s, OpenFile file) {
  // Numbers come from a running counter and are not given back on close, so an old handle is not
  // mistaken for the next file opened.
  const FileHandle handle = s.nextHandle++;
  s.open.emplace(handle, std::move(file));
  return handle;
}

static Byte OpenDevice(HeadlessPlatform::State& s, const Text& name, Device device, OpenMode mode,
                       FileHandle& handle) {
  if (const Byte code = CheckDeviceDirectory(s, name); code != kOk) return code;
  headless::OpenFile file;
  file.device = device;
  file.mode = mode;
  handle = AddHandle(s, std::move(file));
  return kOk;
}

// An existing file is refused by Exclusive and Provisional, written aside by Replace, and emptied
// in place by the remaining mode. A new name enters its directory at once in every mode. What
// becomes of provisional and replacing files is settled in CloseFile.
Byte HeadlessPlatform::CreateFile(const Text& name, CreateMode mode, FileHandle& handle) {
  handle = kNoFile;
  // Open devices take up places in this count as well as files.
  if (s_->open.size() >= kMaxOpenFiles) return kTooManyOpenFiles;
  const bool provisional = mode == CreateMode::Provisional;
  if (const Device device = DeviceOf(name); device != Device::None) {
    const Byte code = OpenDevice(*s_, name, device, OpenMode::ReadWrite, handle);
    if (code == kOk) {
      s_->open.at(handle).provisional = provisional;
      // Remembers how long the printer output is now, so that CloseFile can cut a discarded print
      // job off again.
      s_->open.at(handle).printerStart = s_->printerOutput.size();
    }
    return code;
  }
  Resolved r;
  if (const Byte code = s_->Resolve(name.view(), r); code != kOk) return code;
  // Only a new name is checked for its form; a file already there has passed or was set up by a
  // test.
  if (!r.node)
    if (const Byte code = NewFileNameCode(r.leaf); code != kOk) return code;
  if (r.node) {
    if (mode == CreateMode::Exclusive || provisional) return kFileExists;
    if (r.node->IsDirectory() || (r.node->attributes & kAttrReadOnly)) return kAccessDenied;
  }
  Drive& drive = *s_->DriveAt(r.drive);
  if (drive.writeProtected) return kWriteProtected;

  headless::OpenFile file;
  file.mode = OpenMode::ReadWrite;
  file.drive = r.drive;
  // Set before any write, so that even a file left empty gets its time at close and can meet a
  // close fault.
  file.written = true;
  if (mode == CreateMode::Replace && r.node) {
    // Written aside; the old contents stay until a clean close.
    file.node = std::make_shared<Node>();
    // This node is in no directory yet, so opening the name still finds the old file. parent and
    // leaf tell CloseFile where to put it.
    file.node->name = r.node->name;
    file.replace = true;
    file.parent = r.parent;
    file.leaf = r.leaf;
  } else if (r.node) {
    // The space must be given back before clear, which loses the size. The node itself stays, with
    // its attributes, and other handles on it see an empty file.
    drive.freeSpace += static_cast<int32_t>(r.node->contents.size());
    r.node->contents.clear();
    file.node = r.node;
  } else {
    file.node = std::make_shared<Node>();
    file.node->name = r.leaf;
    file.node->time = kDefaultFileTime;
    // Replace also comes here when there is no old file; it is then an ordinary new file, with
    // nothing to restore at close.
    r.parent->children.emplace(AsciiUpper(r.leaf), file.node);
    if (provisional) {
      file.provisional = true;
      file.parent = r.parent;
      file.leaf = r.leaf;
    }
  }
  handle = AddHandle(*s_, std::move(file));
  return kOk;
}

// The handle stays kNoFile on every failure. A missing file gives kFileNotFound, but a missing
// directory on the way gives the code from Resolve.
Byte HeadlessPlatform::OpenFile(const Text& name, OpenMode mode, FileHandle& handle) {
  handle = kNoFile;
  if (s_->open.size() >= kMaxOpenFiles) return kTooManyOpenFiles;
  if (const Device device = DeviceOf(name); device != Device::None)
    return OpenDevice(*s_, name, device, mode, handle);
  // A name that ends in a backslash names a directory's contents, no file.
  if (!name.empty() && (name.back() == '\\' || name.back() == '/')) return kPathNotFound;
  Resolved r;
  if (const Byte code = s_->Resolve(name.view(), r); code != kOk) return code;
  if (!r.node) return kFileNotFound;
  if (r.node->IsDirectory()) return kAccessDenied;
  if (mode != OpenMode::Read && (r.node->attributes & kAttrReadOnly)) return kAccessDenied;
  headless::OpenFile file;
  file.mode = mode;
  file.drive = r.drive;
  // The handle shares ownership of the node, so its contents can still be read after the file is
  // deleted from its directory.
  file.node = r.node;
  handle = AddHandle(*s_, std::move(file));
  return kOk;
}

Byte HeadlessPlatform::ReadFile(FileHandle handle, Byte* buffer, uint32_t count, uint32_t& done) {
  done = 0;
  // Calls are counted only while a fault is armed, and calls with a bad handle count too. After
  // FailRead(3, code) the third call fails, and the next line disarms the fault.
  const bool failing = s_->failReadAt > 0 && ++s_->readCalls == s_->failReadAt;
  if (failing) s_->failReadAt = 0;
  auto it = s_->open.find(handle);
  if (it == s_->open.end()) return kInvalidHandle;
  headless::OpenFile& file = it->second;
  // A bad handle or a wrong mode is reported ahead of the planned fault, which is used up all the
  // same.
  if (file.mode == OpenMode::Write) return kAccessDenied;
  if (failing) return s_->failReadCode;
  if (file.device != Device::None) return ReadDevice(done);
  if (s_->DriveAt(file.drive)->notReady) return kDriveNotReady;
  const std::string& contents = file.node->contents;
  // At or past the end this is a good read of 0 bytes, and the test keeps the subtraction from
  // wrapping. With 100 bytes, position 90 and count 20, n is 10.
  uint32_t n =
      file.position < contents.size()
          ? std::min<uint32_t>(count, static_cast<uint32_t>(contents.size()) - file.position)
          : 0;
  // Makes short reads on purpose, so callers have to loop; 0 means no limit.
  if (s_->readLimit > 0) n = std::min(n, s_->readLimit);
  if (n > 0) std::memcpy(buffer, contents.data() + file.position, n);
  file.position += n;
  done = n;
  return kOk;
}

Byte HeadlessPlatform::WriteFile(FileHandle handle, const Byte* buffer, uint32_t count,
                                 uint32_t& done) {
  done = 0;
  const bool failing = s_->failWriteAt > 0 && ++s_->writeCalls == s_->failWriteAt;
  if (failing) s_->failWriteAt = 0;
  auto it = s_->open.find(handle);
  if (it == s_->open.end()) return kInvalidHandle;
  headless::OpenFile& file = it->second;
  if (file.mode == OpenMode::Read) return kAccessDenied;

  uint32_t n = count;
  Byte result = kOk;
  if (failing) {
    // A planned fault can still store the start of the data: with count 512 and 100 to be stored,
    // 100 bytes go in, done is 100 and the fault's code is returned.
    n = std::min(count, s_->failWriteStored);
    result = s_->failWriteCode;
  }
  file.written = true;

  switch (file.device) {
    case Device::Nul: done = n; return result;
    case Device::Con:
      // Without a sink the bytes are dropped, yet still reported as written.
      if (consoleSink_ && n > 0) consoleSink_->WriteConsoleBytes(buffer, n);
      done = n;
      return result;
    case Device::Prn:
      if (s_->printerOutOfPaper) return kOutOfPaper;
      s_->printerOutput.append(reinterpret_cast<const char*>(buffer), n);
      done = n;
      return result;
    case Device::None: break;
  }

  Drive& drive = *s_->DriveAt(file.drive);
  if (drive.notReady || drive.writeProtected) {
    // Remembered until CloseFile, which then gives up a replacing or provisional file even if
    // later writes succeed.
    file.writeFailed = true;
    return drive.notReady ? kDriveNotReady : kWriteProtected;
  }
  std::string& contents = file.node->contents;
  const int64_t size = static_cast<int64_t>(contents.size());
  // What does not fit on the disk is not stored: a short write.
  const int64_t room = size + std::max<int64_t>(drive.freeSpace, 0) - file.position;
  // Bytes over existing data need no new space. With size 100, 20 free and position 90, room is
  // 30, so a write of 50 stores 30. Far enough past the end room is negative, and the clamp makes
  // it 0.
  n = static_cast<uint32_t>(std::clamp<int64_t>(room, 0, n));
  if (n > 0) {
    const int64_t end = static_cast<int64_t>(file.position) + n;
    if (end > size) {
      // After a seek past the end the gap is filled with zeros and paid for too: size 100,
      // position 110 and 5 bytes give end 115 and take 15 from the free space.
      contents.resize(static_cast<size_t>(end), '\0');
      drive.freeSpace -= static_cast<int32_t>(end - size);
    }
    std::memcpy(contents.data() + file.position, buffer, n);
    file.position += n;
  }
  done = n;
  // A full disk gives kOk with done below count, so the caller must compare the two; the flag
  // records it for CloseFile.
  if (done < count || result != kOk) file.writeFailed = true;
  return result;
}

Byte HeadlessPlatform::SeekFile(FileHandle handle, uint32_t position) {
  auto it = s_->open.find(handle);
  if (it == s_->open.end()) return kInvalidHandle;
  // Any position is accepted. Past the end, reads return nothing, while WriteFile and TruncateFile
  // fill the gap.
  it->second.position = position;
  return kOk;
}

Byte HeadlessPlatform::FileSize(FileHandle handle, uint32_t& size) {
  size = 0;
  auto it = s_->open.find(handle);
  if (it == s_->open.end()) return kInvalidHandle;
  if (it->second.device == Device::None)
    size = static_cast<uint32_t>(it->second.node->contents.size());
  return kOk;
}

Byte HeadlessPlatform::TruncateFile(FileHandle handle) {
  auto it = s_->open.find(handle);
  if (it == s_->open.end()) return kInvalidHandle;
  headless::OpenFile& file = it->second;
  if (file.mode == OpenMode::Read) return kAccessDenied;
  if (file.device != Device::None) return kOk;
  Drive& drive = *s_->DriveAt(file.drive);
  if (drive.notReady) return kDriveNotReady;
  if (drive.writeProtected) return kWriteProtected;
  std::string& contents = file.node->contents;
  // Negative when the file is cut, positive when it grows to a position past its end. Position 40
  // in a file of 100 gives -60, so 60 bytes go back to the free space below.
  const int64_t change =
      static_cast<int64_t>(file.position) - static_cast<int64_t>(contents.size());
  // Growth must fit as a whole; unlike WriteFile, nothing is done in part.
  if (change > drive.freeSpace) return kWriteFault;
  contents.resize(file.position, '\0');
  drive.freeSpace -= static_cast<int32_t>(change);
  file.written = true;
  return kOk;
}

Byte HeadlessPlatform::SetFileTime(FileHandle handle, uint32_t dosTime) {
  auto it = s_->open.find(handle);
  if (it == s_->open.end()) return kInvalidHandle;
  // Only noted in the handle; CloseFile puts it on the node, after the last write. For a device it
  // has no effect.
  it->second.time = dosTime;
  return kOk;
}

Byte HeadlessPlatform::CloseFile(FileHandle handle) {
  auto it = s_->open.find(handle);
  if (it == s_->open.end()) return kInvalidHandle;
  headless::OpenFile file = std::move(it->second);
  // The handle is gone from here on, whatever code is returned, so a failed close must not be
  // tried again.
  s_->open.erase(it);

  Byte result = kOk;
  // Only a handle that was written uses up the fault; closing one that was just read leaves it
  // armed for a later close.
  if (file.written && s_->failNextClose) {
    result = *s_->failNextClose;
    s_->failNextClose.reset();
  }
  // A provisional file lasts only if KeepFile was called before the close.
  const bool discard = file.provisional && !file.kept;
  if (file.device != Device::None) {
    if (discard && file.device == Device::Prn) s_->printerOutput.resize(file.printerStart);
    // Throwing the file away was the wish, so a close fault is not reported in that case.
    return discard ? Byte{kOk} : result;
  }

  Drive& drive = *s_->DriveAt(file.drive);
  // Even a kept file is removed when a write or the close failed, so no half-written file is left
  // under its name.
  if (file.provisional && (discard || result != kOk || file.writeFailed)) {
    auto made = file.parent->children.find(AsciiUpper(file.leaf));
    // The name may have been deleted and made anew while this handle was open; comparing nodes
    // keeps another file from being removed.
    if (made != file.parent->children.end() && made->second == file.node) {
      drive.freeSpace += static_cast<int32_t>(file.node->contents.size());
      file.parent->children.erase(made);
    }
    return discard ? Byte{kOk} : result;
  }
  // A time given through SetFileTime wins over the default, and a file that was only read keeps
  // its time.
  if (file.time)
    file.node->time = *file.time;
  else if (file.written)
    file.node->time = kDefaultFileTime;
  // Other files were written straight into their node in the tree, so nothing is left to move.
  if (!file.replace) return result;

  // A replacement goes in place only after a clean run; otherwise the old
  // file stays as it was.
  const std::string key = AsciiUpper(file.leaf);
  // Looked up afresh, since the old file may have been deleted or its name reused since
  // CreateFile.
  auto old = file.parent->children.find(key);
  const bool oldIsDirectory = old != file.parent->children.end() && old->second->IsDirectory();
  // The failed write has told the caller already.
  if (result != kOk || file.writeFailed || oldIsDirectory) {
    // The writes charged the new copy to the drive; dropping it gives that space back.
    drive.freeSpace += static_cast<int32_t>(file.node->contents.size());
    return oldIsDirectory ? Byte{kAccessDenied} : result;
  }
  if (old != file.parent->children.end()) {
    // Until now both copies took up space. With an old file of 300 bytes and a new one of 200, the
    // writes took 200 and this returns 300.
    drive.freeSpace += static_cast<int32_t>(old->second->contents.size());
    // The entry now points to the new node; a handle still open on the old file keeps the old
    // contents.
    old->second = file.node;
  } else {
    file.parent->children.emplace(key, file.node);
  }
  return kOk;
}

Byte HeadlessPlatform::KeepFile(FileHandle handle) {
  auto it = s_->open.find(handle);
  if (it == s_->open.end()) return kInvalidHandle;
  // Only sets a mark that CloseFile reads, so it may come before the last write, and it changes
  // nothing for a file that is not provisional.
  it->second.kept = true;
  return kOk;
}

Byte HeadlessPlatform::DeleteFile(const Text& name) {
  if (DeviceOf(name) != Device::None) return kFileNotFound;
  Resolved r;
  if (const Byte code = s_->Resolve(name.view(), r); code != kOk) return code;
  if (!r.node) return kFileNotFound;
  if (r.node->IsDirectory() || (r.node->attributes & kAttrReadOnly)) return kAccessDenied;
  Drive& drive = *s_->DriveAt(r.drive);
  if (drive.writeProtected) return kWriteProtected;
  drive.freeSpace += static_cast<int32_t>(r.node->contents.size());
  // Only the directory entry goes; the node lives on as long as an open handle holds it.
  r.parent->children.erase(AsciiUpper(r.leaf));
  return kOk;
}

int HeadlessPlatform::OpenFileCount() const { return static_cast<int>(s_->open.size()); }

// --- Faults.

void HeadlessPlatform::FailWrite(int nth, Byte code, uint32_t stored) {
  // Counting starts afresh, so nth 1 means the very next write, and 0 turns the fault off.
  s_->writeCalls = 0;
  s_->failWriteAt = nth;
  s_->failWriteCode = code;
  s_->failWriteStored = stored;
}

void HeadlessPlatform::LimitReads(uint32_t maxBytes) { s_->readLimit = maxBytes; }

void HeadlessPlatform::FailRead(int nth, Byte code) {
  s_->readCalls = 0;
  s_->failReadAt = nth;
  s_->failReadCode = code;
}

// Waits for the next close of a handle that was written, then clears itself.
void HeadlessPlatform::FailNextClose(Byte code) { s_->failNextClose = code; }
void HeadlessPlatform::SetPrinterOutOfPaper(bool on) { s_->printerOutOfPaper = on; }
const std::string& HeadlessPlatform::PrinterOutput() const { return s_->printerOutput; }

}  // namespace pt
