#include "platform/host/error_lines.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/error_line.h"

namespace pt {

namespace {

// Far more than a run's lines; a line that no longer fits is counted, and
// the count is told at the end.
char g_held[64 * 1024];
volatile sig_atomic_t g_heldLength = 0;
volatile sig_atomic_t g_linesNotKept = 0;
volatile sig_atomic_t g_holding = 0;
// Where the lines go: descriptor 2, or the copy of it kept aside.
volatile sig_atomic_t g_errorFd = STDERR_FILENO;

}  // namespace

void WriteToStandardError(const char* bytes, size_t count) {
  size_t written = 0;
  while (written < count) {
    const ssize_t n = write(g_errorFd, bytes + written, count - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    written += static_cast<size_t>(n);
  }
}

void WriteErrorLineText(std::string_view line) {
  if (!g_holding) {
    WriteToStandardError(line.data(), line.size());
    return;
  }
  const size_t length = static_cast<size_t>(g_heldLength);
  if (line.size() > sizeof g_held - length) {
    g_linesNotKept = g_linesNotKept + 1;
    return;
  }
  std::memcpy(g_held + length, line.data(), line.size());
  std::atomic_signal_fence(std::memory_order_seq_cst);  // the line is whole before it counts
  g_heldLength = static_cast<sig_atomic_t>(length + line.size());
}

void WriteHeldErrorLines() {
  const size_t length = static_cast<size_t>(g_heldLength);
  g_heldLength = 0;
  WriteToStandardError(g_held, length);
  if (g_linesNotKept == 0) return;
  // "parceltron: N more lines could not be kept" without the allocator.
  char line[80];
  size_t at = kErrorLinePrefix.copy(line, kErrorLinePrefix.size());
  char digits[12];
  size_t count = 0;
  for (unsigned n = static_cast<unsigned>(g_linesNotKept); n != 0 || count == 0; n /= 10)
    digits[count++] = static_cast<char>('0' + n % 10);
  while (count > 0) line[at++] = digits[--count];
  constexpr std::string_view kRest = " more lines could not be kept (code 8)\n";
  at += kRest.copy(line + at, kRest.size());
  g_linesNotKept = 0;
  WriteToStandardError(line, at);
}

bool SetStandardErrorAside() {
  if (g_errorFd != STDERR_FILENO) return true;
  const int fd = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (fd < 0) return false;
  g_errorFd = fd;
  return true;
}

void RestoreStandardError() {
  if (g_errorFd == STDERR_FILENO) return;
  const int fd = g_errorFd;
  dup2(fd, STDERR_FILENO);
  g_errorFd = STDERR_FILENO;
  close(fd);
}

void HoldErrorLines(bool on) {
  g_holding = on ? 1 : 0;
  if (!on) WriteHeldErrorLines();
}

}  // namespace pt
