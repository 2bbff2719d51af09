// The user's settings folder on the host, and the check of the files that
// libraries read by name: small files read and written with plain calls,
// never through the DOS names (their names are the host's own, in lower
// case).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/code_page_437.h"
#include "platform/host/host_platform_impl.h"

namespace pt {

namespace {

// XDG's base directory rules: an absolute XDG_CONFIG_HOME, else ~/.config.
std::string HostSettingsFolder() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/parceltron";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.config/parceltron";
  return {};
}

std::string KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISFIFO(mode)) return "is a FIFO";
  if (S_ISCHR(mode)) return "is a character device";
  if (S_ISBLK(mode)) return "is a block device";
  if (S_ISSOCK(mode)) return "is a socket";
  return "is a special file";
}

// kOk when st is a regular file of at most maxBytes, else why not.
Byte CheckKind(const struct stat& st, uint32_t maxBytes, std::string& why) {
  if (!S_ISREG(st.st_mode)) {
    why = KindOf(st.st_mode) + ", not a regular file";
    return kBadEnvironment;
  }
  if (st.st_size > static_cast<off_t>(maxBytes)) {
    why = "is larger than " + std::to_string(maxBytes) + " bytes";
    return kBadEnvironment;
  }
  return kOk;
}

Byte Failed(int error, std::string& why) {
  why = std::strerror(error);
  return error == ENOENT || error == ENOTDIR ? kFileNotFound
         : error == EACCES || error == EPERM ? kAccessDenied
                                             : kGeneralFailure;
}

// The whole file at path: opened without waiting (a FIFO would block the
// open) and checked before a byte is read.
Byte ReadWhole(const std::string& path, uint32_t maxBytes, std::string& contents,
               std::string& why) {
  contents.clear();
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Failed(errno, why);
  struct stat st;
  Byte code = fstat(fd, &st) == 0 ? CheckKind(st, maxBytes, why) : Failed(errno, why);
  if (code == kOk) {
    char block[4096];
    for (;;) {
      const ssize_t n = read(fd, block, sizeof block);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        code = Failed(errno, why);
        break;
      }
      if (n == 0) break;
      contents.append(block, static_cast<size_t>(n));
      if (contents.size() > maxBytes) {
        why = "is larger than " + std::to_string(maxBytes) + " bytes";
        code = kBadEnvironment;
        break;
      }
    }
  }
  close(fd);
  if (code != kOk) contents.clear();
  return code;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool MakeFolder(const std::string& folder) {
  // The folder and, where XDG's default is used, ~/.config above it.
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

// Holds the folder's lock file locked for as long as it lives.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder) {
    fd_ = open((folder + "/.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd_ < 0) return;
    while (flock(fd_, LOCK_EX) != 0)
      if (errno != EINTR) {
        close(fd_);
        fd_ = -1;
        return;
      }
  }
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace

std::string HostPlatform::SettingsFolder() { return Utf8ToCp437(HostSettingsFolder()); }

Byte HostPlatform::ReadSettingsFile(std::string_view name, uint32_t maxBytes, std::string& contents,
                                    std::string& why) {
  const std::string folder = HostSettingsFolder();
  if (folder.empty()) {
    why = "there is no settings folder (HOME is not set)";
    return kFileNotFound;
  }
  return ReadWhole(folder + "/" + std::string(name), maxBytes, contents, why);
}

Byte HostPlatform::UpdateSettingsFile(std::string_view name, uint32_t maxBytes,
                                      const std::function<bool(std::string&)>& change,
                                      std::string& why) {
  const std::string folder = HostSettingsFolder();
  if (folder.empty()) {
    why = "there is no settings folder (HOME is not set)";
    return kPathNotFound;
  }
  if (!MakeFolder(folder)) return Failed(errno, why);
  const FolderLock lock(folder);
  if (!lock.Held()) return Failed(errno, why);
  const std::string path = folder + "/" + std::string(name);
  std::string contents;
  Byte code = ReadWhole(path, maxBytes, contents, why);
  if (code == kFileNotFound)
    contents.clear();
  else if (code != kOk)
    return code;
  if (!change(contents)) return kOk;

  // Written beside the old file and renamed over it, so a reader never
  // sees half of it.
  std::string temporary = folder + "/." + std::string(name) + ".XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return Failed(errno, why);
  struct stat old;
  const mode_t mask = umask(0);
  umask(mask);
  const mode_t mode = stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~mask);
  const bool written = WriteAll(fd, contents) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
  const int error = errno;
  if (close(fd) != 0 || !written || rename(temporary.c_str(), path.c_str()) != 0) {
    const int failure = written ? errno : error;
    unlink(temporary.c_str());
    Failed(failure, why);
    return kWriteFault;
  }
  return kOk;
}

Byte HostPlatform::CheckHostFile(const std::string& hostName, uint32_t maxBytes, std::string& why) {
  struct stat st;
  if (stat(hostName.c_str(), &st) != 0) return Failed(errno, why);
  return CheckKind(st, maxBytes, why);
}

}  // namespace pt
