#include "platform/host/crash_rescue.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/error_line.h"
#include "platform/host/error_lines.h"

namespace pt {

namespace {

constexpr int kMaxSuffix = 999;  // as the rescue at a lost terminal

std::atomic<const CrashRescue*> g_rescue{nullptr};
char g_path[PATH_MAX];
std::atomic<bool> g_written{false};

// A line built without the allocator.
class LineBuffer {
 public:
  void Add(std::string_view s) {
    for (const char c : s) Add(c);
  }
  void Add(char c) {
    if (length_ < sizeof bytes_) bytes_[length_++] = c;
  }
  // Control bytes escaped, as every error line has them.
  void AddEscaped(std::string_view s) {
    char escaped[4];
    for (const char c : s) {
      const size_t n = EscapeControlByte(static_cast<unsigned char>(c), escaped);
      for (size_t i = 0; i < n; ++i) Add(escaped[i]);
    }
  }
  void AddNumber(unsigned n) {
    char digits[12];
    size_t count = 0;
    do digits[count++] = static_cast<char>('0' + n % 10);
    while ((n /= 10) != 0 && count < sizeof digits);
    while (count > 0) Add(digits[--count]);
  }
  std::string_view View() const { return {bytes_, length_}; }

 private:
  char bytes_[PATH_MAX * 4 + 128];
  size_t length_ = 0;
};

// The DOS codes the rescue's lines give, for the few failures that occur.
unsigned CodeOf(int error) {
  switch (error) {
    case EACCES:
    case EPERM: return 5;
    case EROFS: return 150;
    case ENOENT:
    case ENOTDIR: return 3;
    default: return 160;  // a full disk, a file-size limit, a failed write
  }
}

bool WriteAll(int fd, const ByteRun& piece, int& error) {
  uint32_t done = 0;
  while (done < piece.count) {
    const ssize_t n = write(fd, piece.bytes + done, piece.count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : ENOSPC;
      return false;
    }
    done += static_cast<uint32_t>(n);
  }
  return true;
}

}  // namespace

void SetCrashRescueTarget(const CrashRescue* rescue, const std::string& hostPath) {
  g_rescue = nullptr;
  if (rescue == nullptr || hostPath.size() + 5 >= sizeof g_path) return;
  std::memcpy(g_path, hostPath.c_str(), hostPath.size() + 1);
  g_rescue = rescue;
}

void WriteCrashRescue() {
  const CrashRescue* rescue = g_rescue.load();
  if (rescue == nullptr || g_written.exchange(true)) return;
  ByteRun pieces[CrashRescue::kPieces];
  if (!rescue->Pieces(pieces)) return;
  // The first free name: the path, then .1, .2, ...
  char name[PATH_MAX + 8];
  const size_t base = std::strlen(g_path);
  std::memcpy(name, g_path, base + 1);
  int fd = -1;
  int error = 0;
  for (int suffix = 0; suffix <= kMaxSuffix && fd < 0; ++suffix) {
    size_t at = base;
    if (suffix > 0) {
      name[at++] = '.';
      char digits[4];
      int count = 0;
      for (int n = suffix; n != 0; n /= 10) digits[count++] = static_cast<char>('0' + n % 10);
      while (count > 0) name[at++] = digits[--count];
    }
    name[at] = '\0';
    fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    error = fd < 0 ? errno : 0;
    if (fd < 0 && error != EEXIST) break;
  }
  LineBuffer line;
  line.Add(kErrorLinePrefix);
  if (fd < 0) {
    line.AddEscaped(name);
    line.Add(": the unsaved edit text could not be written (code ");
    line.AddNumber(CodeOf(error));
    line.Add(")\n");
    WriteErrorLineText(line.View());
    return;
  }
  bool whole = true;
  for (const ByteRun& piece : pieces)
    if (whole && piece.count > 0) whole = WriteAll(fd, piece, error);
  if (close(fd) != 0 && whole) {
    whole = false;
    error = errno;
  }
  if (whole) {
    line.Add("the unsaved edit text is in ");
    line.AddEscaped(name);
    line.Add("\n");
  } else {
    line.AddEscaped(name);
    line.Add(": the unsaved edit text may be incomplete (code ");
    line.AddNumber(CodeOf(error));
    line.Add(")\n");
  }
  WriteErrorLineText(line.View());
}

}  // namespace pt
