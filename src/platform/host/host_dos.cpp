// The DOS services of the host platform: drives, directories, searches,
// files and running a child program.
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/ascii.h"
#include "platform/host/child_job.h"
#include "platform/host/child_process.h"
#include "platform/host/dos_directory.h"
#include "platform/host/dos_errors.h"
#include "platform/host/host_paths.h"
#include "platform/host/host_platform_impl.h"
#include "platform/host/terminal_loss.h"

namespace pt {

namespace {

// The only drive: C: (3 when counted from A: = 1; 0 is the default drive).
bool IsOurDrive(Byte drive) { return drive == 0 || drive == 3; }

Text LastComponent(const Text& path) {
  int start = 0;
  for (int i = 0; i < path.size(); ++i)
    if (path[i] == '\\' || path[i] == '/' || path[i] == ':') start = i + 1;
  return path.Sub(start, path.size() - start);
}

const char* DeviceName(Device device) {
  switch (device) {
    case Device::Con: return "CON";
    case Device::Prn: return "PRN";
    case Device::Nul: return "NUL";
    case Device::None: break;
  }
  return "";
}

Byte ExecCodeOf(int error) {
  switch (error) {
    case ENOENT: return kFileNotFound;
    case ENOMEM:
    case EAGAIN: return kNotEnoughMemory;
    case E2BIG: return kBadEnvironment;
    // Not executable, or not a program the host can start.
    case ENOEXEC:
    case EACCES:
    case EPERM:
    case EISDIR: return kBadFormat;
    default: return DosCodeOf(error);
  }
}

// While the child has the terminal, the keyboard's signals are its own.
class IgnoreKeyboardSignals {
 public:
  IgnoreKeyboardSignals() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGINT, &ignore, &oldInterrupt_);
    sigaction(SIGQUIT, &ignore, &oldQuit_);
  }
  ~IgnoreKeyboardSignals() {
    sigaction(SIGINT, &oldInterrupt_, nullptr);
    sigaction(SIGQUIT, &oldQuit_, nullptr);
  }

 private:
  struct sigaction oldInterrupt_, oldQuit_;
};

}  // namespace

Byte HostPlatform::GetCurrentDirectory(Byte drive, Text& path) {
  ForgetHostFailure();
  if (!IsOurDrive(drive)) return kInvalidDrive;
  std::string directory;
  Text unused;
  // The host's working directory, whatever the case of its names.
  if (const Byte code = names_.ResolveParent(Text("."), directory, unused); code != kOk) {
    path = "C:\\";
    return code;
  }
  const std::string dosPath = DosPathOf(directory);
  // A path cut to fit would lead elsewhere.
  if (dosPath.size() > static_cast<size_t>(path.max())) {
    path = "C:\\";
    return kPathNotFound;
  }
  path = Text(dosPath);
  names_.RememberHostPath(path, directory);
  return kOk;
}

void HostPlatform::RememberPickedEntry(const Text& path, const DirEntryInfo& entry) {
  if (entry.hostName.empty() || entry.hostName == "." || entry.hostName == "..") return;
  std::string directory;
  Text last;
  if (names_.ResolveParent(path, directory, last) == kOk && !last.empty())
    names_.RememberHostPath(path, JoinHostPath(directory, entry.hostName));
}

Byte HostPlatform::ChangeDirectory(const Text& path) {
  ForgetHostFailure();
  const bool driveOnly = path.size() == 2 && path[1] == ':';
  if (path.size() >= 2 && path[1] == ':' && AsciiUpper(path[0]) != 'C') return kInvalidDrive;
  if (driveOnly) return kOk;
  std::string directory;
  names_.Forget();  // relative names lead elsewhere now
  if (const Byte code = names_.ResolveDirectory(path, directory); code != kOk) return code;
  if (chdir(directory.c_str()) != 0)
    return errno == ENOENT ? Byte{kPathNotFound} : DosCodeOf(errno);
  return kOk;
}

namespace {

// Free bytes of the file system that holds a host directory, clamped.
int32_t FreeBytesAt(const std::string& directory) {
  struct statvfs fs;
  if (statvfs(directory.c_str(), &fs) != 0) return -1;
  const unsigned long long bytes =
      static_cast<unsigned long long>(fs.f_bavail) * static_cast<unsigned long long>(fs.f_frsize);
  return bytes > static_cast<unsigned long long>(INT32_MAX) ? INT32_MAX
                                                            : static_cast<int32_t>(bytes);
}

}  // namespace

int32_t HostPlatform::FreeSpace(Byte drive) { return IsOurDrive(drive) ? FreeBytesAt(".") : -1; }

int32_t HostPlatform::FreeSpaceOf(const Text& name) {
  const Byte drive = DriveNumberOf(name);
  if (drive == kNoDriveNumber || !IsOurDrive(drive)) return -1;
  std::string directory;
  Text last;
  // A name not found yet is measured where the program stands; its search
  // reports it.
  if (names_.ResolveParent(name, directory, last) != kOk) return FreeBytesAt(".");
  return FreeBytesAt(directory);
}

Byte HostPlatform::FindFirst(const Text& pattern, Byte attributeMask, DirSearch& search,
                             DirEntryInfo& found) {
  ForgetHostFailure();
  search.entries.clear();
  search.next = 0;
  if (const Device device = DeviceOf(pattern); device != Device::None) {
    if (const Byte code = names_.DeviceDirectoryCode(pattern); code != kOk)
      return code == kInvalidDrive ? Byte{kPathNotFound} : code;
    DirEntryInfo entry;
    entry.name = DeviceName(device);
    search.entries.push_back(entry);
    return FindNext(search, found);
  }
  std::string directory;
  Text last;
  if (const Byte code = names_.ResolveParent(pattern, directory, last); code != kOk)
    return code == kInvalidDrive ? Byte{kPathNotFound} : code;
  if (last.empty()) return kPathNotFound;
  // A picked name finds exactly its entry, though its "?" would match others.
  std::string remembered;
  const bool picked = names_.RememberedHostPath(pattern, remembered);
  // A name the folder is known not to hold needs no look.
  if (!picked && !HasWildcards(last.view()) && names_.KnownAbsent(directory, last))
    return FindNext(search, found);
  std::vector<DirEntryInfo> entries;
  if (!picked && !HasWildcards(last.view()) && names_.KnownOnlySpelling(directory, last)) {
    // One look at the entry the folder is known to hold under that name.
    ListEntryNamed(directory, std::string(last.view()), entries);
  } else if (const Byte code = ListEntriesFor(directory, last, entries); code != kOk) {
    return code;
  }
  const Text wanted(AsciiUpper(last.view()));
  for (DirEntryInfo& entry : entries) {
    const bool matches = picked ? JoinHostPath(directory, entry.hostName) == remembered
                                : MatchesDosPattern(entry.name, wanted);
    if (matches && MatchesAttributeMask(entry.attributes, attributeMask))
      search.entries.push_back(std::move(entry));
  }
  return FindNext(search, found);
}

Byte HostPlatform::CreateFile(const Text& name, CreateMode mode, FileHandle& handle) {
  ForgetHostFailure();
  return files_.Create(name, mode, handle);
}

Byte HostPlatform::OpenFile(const Text& name, OpenMode mode, FileHandle& handle) {
  ForgetHostFailure();
  return files_.Open(name, mode, handle);
}

Byte HostPlatform::ReadFile(FileHandle handle, Byte* buffer, uint32_t count, uint32_t& done) {
  ForgetHostFailure();
  return files_.Read(handle, buffer, count, done);
}

Byte HostPlatform::WriteFile(FileHandle handle, const Byte* buffer, uint32_t count,
                             uint32_t& done) {
  ForgetHostFailure();
  const Byte code = files_.Write(handle, buffer, count, done, consoleSink_);
  if (code != kOk || !files_.IsConsole(handle) || console_->OutputError() == 0) return code;
  // What went to CON is only written once standard output takes it.
  done = 0;
  NoteHostFailure(kWriteFault, console_->OutputError());
  return kWriteFault;
}

Byte HostPlatform::SeekFile(FileHandle handle, uint32_t position) {
  ForgetHostFailure();
  return files_.Seek(handle, position);
}

Byte HostPlatform::FileSize(FileHandle handle, uint32_t& size) {
  ForgetHostFailure();
  return files_.Size(handle, size);
}

FailureWords HostPlatform::FailureWordsFor(Byte code) { return HostFailureWordsFor(code); }

Byte HostPlatform::TruncateFile(FileHandle handle) {
  ForgetHostFailure();
  return files_.Truncate(handle);
}

Byte HostPlatform::SetFileTime(FileHandle handle, uint32_t dosTime) {
  ForgetHostFailure();
  return files_.SetTime(handle, dosTime);
}

Byte HostPlatform::CloseFile(FileHandle handle) {
  ForgetHostFailure();
  const bool console = files_.IsConsole(handle);
  if (console) console_->FlushOutput();
  const Byte code = files_.Close(handle);
  if (code != kOk || !console || console_->OutputError() == 0) return code;
  NoteHostFailure(kWriteFault, console_->OutputError());
  return kWriteFault;
}

Byte HostPlatform::KeepFile(FileHandle handle) { return files_.Keep(handle); }

Byte HostPlatform::DeleteFile(const Text& name) {
  if (DeviceOf(name) != Device::None) return kFileNotFound;
  HostPath host;
  if (const Byte code = names_.ResolvePath(name, host); code != kOk) return code;
  if (!host.exists) return kFileNotFound;
  const std::string full = host.Full();
  struct stat st;
  if (lstat(full.c_str(), &st) != 0) return DosCodeOf(errno);
  if (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR)) return kAccessDenied;
  if (unlink(full.c_str()) != 0) return DosCodeOf(errno);
  return kOk;
}

Byte HostPlatform::ChildProgramOf(const Text& path, std::string& program) {
  HostPath host;
  const Byte code = names_.ResolvePath(path, host);
  if (code == kOk && host.exists) {
    program = host.Full();
    struct stat st;
    if (stat(program.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kBadFormat;
    return kOk;
  }
  if (code == kAccessDenied) return code;
  // A DOS command processor that the host lacks: the user's own shell.
  if (AsciiUpper(LastComponent(path).view()) == "COMMAND.COM") {
    const char* shell = std::getenv("SHELL");
    program = (shell != nullptr && *shell != '\0') ? shell : "/bin/sh";
    return kOk;
  }
  return kFileNotFound;
}

Byte HostPlatform::RunChild(const Text& path) {
  ForgetHostFailure();
  std::string program;
  if (const Byte code = ChildProgramOf(path, program); code != kOk) return code;
  console_->HandOver();
  names_.Forget();  // the child may change anything
  ChildRun run;
  {
    IgnoreKeyboardSignals quiet;
    run = RunChildWithTerminal(program);
  }
  // After a hang-up or a request to end, the child has been ended and the
  // terminal stays as the user had it; the program ends at its next look at
  // the keys.
  if (run.ended) return kOk;
  console_->TakeBack();
  return run.startError == 0 ? Byte{kOk} : ExecCodeOf(run.startError);
}

}  // namespace pt
