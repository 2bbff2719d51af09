#include "platform/host/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/error_line.h"
#include "platform/host/dos_directory.h"
#include "platform/host/dos_errors.h"
#include "platform/host/error_lines.h"
#include "platform/host/file_attributes.h"
#include "platform/host/host_paths.h"
#include "platform/host/printer_job.h"
#include "platform/host/terminal_guard.h"

namespace pt {

namespace {

// DOS numbers its handles after the five it opens for itself.
constexpr FileHandle kFirstHandle = 5;

bool IsFullDisk(int error) { return error == ENOSPC || error == EDQUOT || error == EFBIG; }

// A full disk is a short write, which the caller reports as a write fault:
// the host's words for it go with that code.
Byte FullDisk(int error) {
  NoteHostFailure(kWriteFault, error);
  return kOk;
}

Byte NotARegularFile() {
  NoteHostFailure(kAccessDenied, "not a regular file");
  return kAccessDenied;
}

// Takes the room for count bytes at position before any is written, so that
// a full disk leaves the old file as it was: 0 or the error.
int Reserve(int fd, off_t position, uint32_t count) {
  struct stat before;
  if (fstat(fd, &before) != 0) return errno;
  const int error = posix_fallocate(fd, position, static_cast<off_t>(count));
  if (error == 0) return 0;
  // The part that was taken goes back; the old bytes were not touched.
  struct stat after;
  if (fstat(fd, &after) == 0 && after.st_size > before.st_size) {
    if (ftruncate(fd, before.st_size) != 0) {
      // Nothing more can be done; the old bytes are still there.
    }
  }
  return error;
}

// What a folder or file that has gone since it was found gives.
bool IsMissing(Byte code) { return code == kFileNotFound || code == kPathNotFound; }

// Paths of the invalid drive are not found, as DOS says for opens.
Byte OpenCodeOf(Byte resolveCode) {
  return resolveCode == kInvalidDrive ? Byte{kPathNotFound} : resolveCode;
}

// Opens path and makes sure it is a regular file, so that a fifo or a
// device can neither hang the program nor be written by accident.
Byte OpenRegular(const std::string& path, int flags, int& fd) {
  // An exclusive create makes a new regular file or fails, even on a link.
  if ((flags & (O_CREAT | O_EXCL)) == (O_CREAT | O_EXCL)) {
    fd = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
    return fd < 0 ? DosCodeOf(errno) : Byte{kOk};
  }
  fd = open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0666);
  if (fd < 0) return DosCodeOf(errno);
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    fd = -1;
    return NotARegularFile();
  }
  // None of the other status flags is ever set here.
  fcntl(fd, F_SETFL, 0);
  return kOk;
}

// The one line a save that could not keep everything leaves.
void TellNotKept(const std::string& path, const AttributesNotKept& notKept) {
  const int code = DosCodeOf(notKept.error);
  ForgetHostFailure();  // the save itself succeeded
  WriteErrorLineText(ErrorLineText(path + ": saved without " + notKept.words + ": " +
                                   std::strerror(notKept.error) + " (code " + std::to_string(code) +
                                   ")"));
}

}  // namespace

struct HostFiles::Entry {
  Device device = Device::None;
  int fd = -1;
  bool canRead = false;
  bool canWrite = false;
  // A replacement: written to temporaryPath, renamed to finalPath at close.
  std::string temporaryPath;
  std::string finalPath;
  // A replacement written over the old file: each write first reserves its
  // room, and the close cuts the file after the last byte written.
  bool inPlace = false;
  off_t writtenEnd = 0;
  // The slot of a file a signal would remove; -1 for none.
  int removalSlot = -1;
  bool writeFailed = false;
  // Provisional: taken away at close unless kept (a file by its path).
  bool provisional = false;
  bool kept = false;
  std::string provisionalPath;
  // A provisional file's own name, which it takes at a clean close.
  std::string placeAt;
  std::string placeDirectory;
  std::string placeName;
  bool timeSet = false;
  uint32_t dosTime = 0;
  PrinterJob printer;
  // What a replacement could not take over from the old file.
  AttributesNotKept notKept;
};

HostFiles::HostFiles(HostNames& names) : names_(names) {}

HostFiles::~HostFiles() {
  for (auto& entry : entries_) {
    if (!entry) continue;
    if (entry->fd >= 0) close(entry->fd);
    if (!entry->temporaryPath.empty()) unlink(entry->temporaryPath.c_str());
    if (entry->provisional && !entry->kept && !entry->provisionalPath.empty())
      unlink(entry->provisionalPath.c_str());
    if (entry->provisional && !entry->kept) entry->printer.Cancel();
    ForgetRemovalOnSignal(entry->removalSlot);
  }
}

FileHandle HostFiles::Add(std::unique_ptr<Entry> entry) {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (!entries_[i]) {
      entries_[i] = std::move(entry);
      return static_cast<FileHandle>(i) + kFirstHandle;
    }
  entries_.push_back(std::move(entry));
  return static_cast<FileHandle>(entries_.size() - 1) + kFirstHandle;
}

HostFiles::Entry* HostFiles::Find(FileHandle handle) {
  const long index = static_cast<long>(handle) - kFirstHandle;
  if (index < 0 || index >= static_cast<long>(entries_.size())) return nullptr;
  return entries_[static_cast<size_t>(index)].get();
}

bool HostFiles::IsConsole(FileHandle handle) {
  const Entry* e = Find(handle);
  return e != nullptr && e->device == Device::Con;
}

Byte HostFiles::OpenDevice(Device device, bool writing, FileHandle& handle) {
  auto entry = std::make_unique<Entry>();
  entry->device = device;
  entry->canRead = true;
  entry->canWrite = writing;
  // Only a handle that can print starts a print job.
  if (device == Device::Prn && writing)
    if (const Byte code = entry->printer.Start(); code != kOk) return code;
  handle = Add(std::move(entry));
  return kOk;
}

Byte HostFiles::Create(const Text& name, CreateMode mode, FileHandle& handle) {
  handle = kNoFile;
  if (const Device device = DeviceOf(name); device != Device::None) {
    if (const Byte code = names_.DeviceDirectoryCode(name); code != kOk) return OpenCodeOf(code);
    const Byte code = OpenDevice(device, true, handle);
    if (code == kOk) Find(handle)->provisional = mode == CreateMode::Provisional;
    return code;
  }
  const Byte code = CreateFound(name, mode, handle);
  if (!IsMissing(code) || !names_.Keeping()) return code;
  // What was found earlier may have gone: found once more.
  names_.Forget();
  return CreateFound(name, mode, handle);
}

Byte HostFiles::CreateFound(const Text& name, CreateMode mode, FileHandle& handle) {
  const bool provisional = mode == CreateMode::Provisional;
  const bool exclusive = mode == CreateMode::Exclusive || provisional;
  HostPath path;
  if (const Byte code = names_.ResolvePath(name, path); code != kOk) return OpenCodeOf(code);
  if (!path.exists)
    if (const Byte code = NewFileNameCode(path.name); code != kOk) return code;
  const std::string full = path.Full();
  auto entry = std::make_unique<Entry>();
  entry->canRead = entry->canWrite = true;

  if (path.exists) {
    const struct stat& st = path.st;
    if (exclusive) return kFileExists;
    if (!S_ISREG(st.st_mode)) return NotARegularFile();
    if ((st.st_mode & S_IWUSR) == 0) return kAccessDenied;  // read-only, even for root
    if (mode == CreateMode::Replace) return CreateReplacement(full, st, handle);
  }
  if (provisional) return CreateProvisional(path, handle);
  // A file this run makes is known as its own, so a signal can take back a
  // half-written one; a file that was there is never removed.
  const bool making = !path.exists || exclusive;
  Byte code = OpenRegular(full, O_RDWR | O_CREAT | (making ? O_EXCL : O_TRUNC), entry->fd);
  const bool appeared = making && !exclusive && code == kFileExists;
  if (appeared) code = OpenRegular(full, O_RDWR | O_CREAT | O_TRUNC, entry->fd);
  if (code != kOk) return code;
  if (making && !appeared) entry->removalSlot = RemoveOnSignal(full);
  if (!path.exists) names_.NoteMade(path.directory, path.name);
  handle = Add(std::move(entry));
  return kOk;
}

// An output that is no use unless whole is written under a hidden name
// beside its own and takes its name only at a clean close, so that nothing
// that ends the run (a signal, a kill, a limit, a full disk) leaves a part
// of it under that name for a rerun to refuse.
Byte HostFiles::CreateProvisional(const HostPath& path, FileHandle& handle) {
  auto entry = std::make_unique<Entry>();
  entry->canRead = entry->canWrite = true;
  static unsigned counter = 0;
  // ".NAME.123-4" within the longest name the host allows.
  const std::string leaf = "." + path.name.substr(0, 200) + ".";
  int error = EEXIST;
  for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
    const std::string temporary = JoinHostPath(
        path.directory, leaf + std::to_string(getpid()) + "-" + std::to_string(++counter));
    entry->fd = open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    error = entry->fd < 0 ? errno : 0;
    if (entry->fd >= 0) entry->provisionalPath = temporary;
  }
  if (entry->fd < 0) return DosCodeOf(error);
  entry->provisional = true;
  entry->removalSlot = RemoveOnSignal(entry->provisionalPath);
  entry->placeAt = path.Full();
  entry->placeDirectory = path.directory;
  entry->placeName = path.name;
  handle = Add(std::move(entry));
  return kOk;
}

Byte HostFiles::PlaceProvisional(Entry& e) {
  const std::string temporary = std::move(e.provisionalPath);
  e.provisionalPath.clear();
  // Never over a file that appeared while it was written.
  int result =
      renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, e.placeAt.c_str(), RENAME_NOREPLACE);
  if (result != 0 && errno == EINVAL) {  // a file system without it
    result = link(temporary.c_str(), e.placeAt.c_str());
    if (result == 0) unlink(temporary.c_str());
  }
  if (result == 0) {
    names_.NoteMade(e.placeDirectory, e.placeName);
    return kOk;
  }
  const int error = errno;
  unlink(temporary.c_str());
  return error == EEXIST ? Byte{kWillNotOverwrite} : DosCodeOf(error);
}

Byte HostFiles::CreateReplacement(const std::string& full, const struct stat& st,
                                  FileHandle& handle) {
  auto entry = std::make_unique<Entry>();
  entry->canRead = entry->canWrite = true;
  // Through a symbolic link its target is replaced; the link stays.
  std::string target = full;
  if (char* real = realpath(full.c_str(), nullptr)) {
    target = real;
    free(real);
  }
  const size_t slash = target.rfind('/');
  const std::string directory = slash == 0 ? std::string("/") : target.substr(0, slash);
  // Other hard links would keep the old contents after a rename.
  if (st.st_nlink == 1) {
    std::string temporary = JoinHostPath(directory, "." + target.substr(slash + 1) + ".XXXXXX");
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd >= 0) {
      struct stat made;
      const bool sameOwner =
          fstat(fd, &made) == 0 && made.st_uid == st.st_uid && made.st_gid == st.st_gid;
      if (sameOwner || fchown(fd, st.st_uid, st.st_gid) == 0) {
        fchmod(fd, st.st_mode & 07777);  // after the owner, which may clear set-id bits
        entry->notKept = CopyFileAttributes(target, fd, st.st_mode & 07777);
        entry->fd = fd;
        entry->temporaryPath = temporary;
        entry->finalPath = target;
        entry->removalSlot = RemoveOnSignal(temporary);
        handle = Add(std::move(entry));
        return kOk;
      }
      // The owner or group could not be kept: written in place instead.
      close(fd);
      unlink(temporary.c_str());
    }
  }
  if (const Byte code = OpenRegular(target, O_RDWR, entry->fd); code != kOk) return code;
  entry->inPlace = true;
  handle = Add(std::move(entry));
  return kOk;
}

Byte HostFiles::Open(const Text& name, OpenMode mode, FileHandle& handle) {
  handle = kNoFile;
  const bool writing = mode != OpenMode::Read;
  if (const Device device = DeviceOf(name); device != Device::None) {
    if (const Byte code = names_.DeviceDirectoryCode(name); code != kOk) return OpenCodeOf(code);
    return OpenDevice(device, writing, handle);
  }
  const Byte code = OpenFound(name, mode, handle);
  if (!IsMissing(code) || !names_.Keeping()) return code;
  names_.Forget();
  return OpenFound(name, mode, handle);
}

Byte HostFiles::OpenFound(const Text& name, OpenMode mode, FileHandle& handle) {
  const bool writing = mode != OpenMode::Read;
  HostPath path;
  if (const Byte code = names_.ResolvePath(name, path); code != kOk) return OpenCodeOf(code);
  if (!path.exists) return kFileNotFound;
  const std::string full = path.Full();
  const struct stat& st = path.st;
  if (!S_ISREG(st.st_mode)) return NotARegularFile();
  if (writing && (st.st_mode & S_IWUSR) == 0) return kAccessDenied;
  auto entry = std::make_unique<Entry>();
  entry->canRead = mode != OpenMode::Write;
  entry->canWrite = writing;
  const int flags = mode == OpenMode::Read ? O_RDONLY : mode == OpenMode::Write ? O_WRONLY : O_RDWR;
  if (const Byte code = OpenRegular(full, flags, entry->fd); code != kOk) return code;
  handle = Add(std::move(entry));
  return kOk;
}

Byte HostFiles::Read(FileHandle handle, Byte* buffer, uint32_t count, uint32_t& done) {
  done = 0;
  Entry* e = Find(handle);
  if (e == nullptr) return kInvalidHandle;
  if (!e->canRead) return kAccessDenied;
  if (e->device != Device::None) return ReadDevice(done);
  while (done < count) {
    const ssize_t n = read(e->fd, buffer + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return DosCodeOf(errno);
    }
    if (n == 0) break;
    done += static_cast<uint32_t>(n);
  }
  return kOk;
}

Byte HostFiles::Write(FileHandle handle, const Byte* buffer, uint32_t count, uint32_t& done,
                      ConsoleSink* sink) {
  done = 0;
  Entry* e = Find(handle);
  if (e == nullptr) return kInvalidHandle;
  if (!e->canWrite) return kAccessDenied;
  switch (e->device) {
    case Device::Nul: done = count; return kOk;
    case Device::Con:
      if (sink != nullptr && count > 0) sink->WriteConsoleBytes(buffer, count);
      done = count;
      return kOk;
    case Device::Prn: return e->printer.Write(buffer, count, done);
    case Device::None: break;
  }
  const off_t position = e->inPlace ? lseek(e->fd, 0, SEEK_CUR) : 0;
  if (e->inPlace && count > 0) {
    if (const int error = Reserve(e->fd, position, count); error != 0) {
      e->writeFailed = true;
      return IsFullDisk(error) ? FullDisk(error) : DosCodeOf(error);
    }
  }
  while (done < count) {
    const ssize_t n = write(e->fd, buffer + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      e->writeFailed = true;
      // A full disk is a short write, which the caller reports.
      return IsFullDisk(errno) ? FullDisk(errno) : DosCodeOf(errno);
    }
    done += static_cast<uint32_t>(n);
  }
  if (e->inPlace) e->writtenEnd = std::max<off_t>(e->writtenEnd, position + done);
  return kOk;
}

Byte HostFiles::Seek(FileHandle handle, uint32_t position) {
  Entry* e = Find(handle);
  if (e == nullptr) return kInvalidHandle;
  if (e->device != Device::None) return kOk;
  if (lseek(e->fd, static_cast<off_t>(position), SEEK_SET) < 0) return DosCodeOf(errno);
  return kOk;
}

Byte HostFiles::Size(FileHandle handle, uint32_t& size) {
  size = 0;
  Entry* e = Find(handle);
  if (e == nullptr) return kInvalidHandle;
  if (e->device != Device::None) return kOk;
  struct stat st;
  if (fstat(e->fd, &st) != 0) return DosCodeOf(errno);
  // Written in place, the file is as long as what was written.
  size =
      static_cast<uint32_t>(std::min<off_t>(e->inPlace ? e->writtenEnd : st.st_size, UINT32_MAX));
  return kOk;
}

Byte HostFiles::Truncate(FileHandle handle) {
  Entry* e = Find(handle);
  if (e == nullptr) return kInvalidHandle;
  if (!e->canWrite) return kAccessDenied;
  if (e->device != Device::None) return kOk;
  const off_t position = lseek(e->fd, 0, SEEK_CUR);
  if (position < 0 || ftruncate(e->fd, position) != 0) return DosCodeOf(errno);
  e->writtenEnd = position;
  return kOk;
}

Byte HostFiles::SetTime(FileHandle handle, uint32_t dosTime) {
  Entry* e = Find(handle);
  if (e == nullptr) return kInvalidHandle;
  // Kept for the close, as DOS does, so that later writes do not undo it.
  e->timeSet = true;
  e->dosTime = dosTime;
  return kOk;
}

Byte HostFiles::Close(FileHandle handle) {
  Entry* e = Find(handle);
  if (e == nullptr) return kInvalidHandle;
  std::unique_ptr<Entry> entry = std::move(entries_[static_cast<size_t>(handle - kFirstHandle)]);
  const bool discard = e->provisional && !e->kept;
  if (e->device == Device::Prn) {
    if (discard) {
      e->printer.Cancel();
      return kOk;
    }
    return e->printer.Finish();
  }
  if (e->device != Device::None) return kOk;

  if (e->timeSet) {
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = HostTimeOf(e->dosTime);
    times[1].tv_nsec = 0;
    futimens(e->fd, times);
  }
  ForgetRemovalOnSignal(e->removalSlot);
  bool closeFailed = false;
  // An in-place write that failed had its room refused and changed nothing.
  if (e->inPlace && !e->writeFailed && ftruncate(e->fd, e->writtenEnd) != 0) closeFailed = true;
  const bool replacing = !e->temporaryPath.empty() || e->inPlace;
  if (replacing && !e->writeFailed && fsync(e->fd) != 0) closeFailed = true;
  if (close(e->fd) != 0 && errno != EINTR) closeFailed = true;
  e->fd = -1;
  if (e->provisional && (discard || closeFailed || e->writeFailed)) {
    unlink(e->provisionalPath.c_str());
    e->kept = true;  // nothing left for the destructor
    return discard || !closeFailed ? Byte{kOk} : Byte{kDiskFullAtClose};
  }
  if (e->provisional && !e->placeAt.empty()) {
    e->kept = true;  // nothing left for the destructor
    return closeFailed ? Byte{kDiskFullAtClose} : PlaceProvisional(*e);
  }
  if (e->temporaryPath.empty()) return closeFailed ? kDiskFullAtClose : kOk;

  // The old file is replaced only by a complete new one.
  const std::string temporary = std::move(e->temporaryPath);
  e->temporaryPath.clear();
  if (!e->writeFailed && !closeFailed) {
    if (rename(temporary.c_str(), e->finalPath.c_str()) == 0) {
      if (!e->notKept.words.empty()) TellNotKept(e->finalPath, e->notKept);
      return kOk;
    }
    const int error = errno;
    unlink(temporary.c_str());
    return DosCodeOf(error);
  }
  unlink(temporary.c_str());
  return closeFailed ? kDiskFullAtClose : kOk;
}

Byte HostFiles::Keep(FileHandle handle) {
  Entry* e = Find(handle);
  if (e == nullptr) return kInvalidHandle;
  e->kept = true;
  return kOk;
}

}  // namespace pt
