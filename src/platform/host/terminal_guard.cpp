#include "platform/host/terminal_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/host/crash_rescue.h"
#include "platform/host/error_lines.h"
#include "platform/host/printer_job.h"
#include "platform/host/terminal_loss.h"

namespace pt {

namespace {

// Everything a signal handler touches is plain static data.
volatile sig_atomic_t g_armed = 0;
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_continued = 0;
struct termios g_saved;
char g_restore[512];
size_t g_restoreLength = 0;
int g_wake[2] = {-1, -1};
bool g_installed = false;
bool g_endingCaught = false;

struct Removal {
  volatile sig_atomic_t used;
  char path[PATH_MAX];
};
Removal g_removals[16];

void RemoveUnfinishedFiles() {
  for (Removal& removal : g_removals)
    if (removal.used) {
      unlink(removal.path);
      removal.used = 0;
    }
}

// A crash from a stack overflow still needs a stack to restore on.
alignas(16) char g_signalStack[64 * 1024];

void RestoreTerminal() {
  if (!g_armed) return;
  g_armed = 0;
  size_t written = 0;
  while (written < g_restoreLength) {
    const ssize_t n = write(STDOUT_FILENO, g_restore + written, g_restoreLength - written);
    if (n <= 0 && errno != EINTR) break;
    if (n > 0) written += static_cast<size_t>(n);
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
}

void OnEndingSignal(int sig) {
  if (DeferEndingSignal(sig)) return;
  EndUnfinishedWork();
  RestoreTerminal();
  WriteHeldErrorLines();
  signal(sig, SIG_DFL);
  raise(sig);  // delivered with the default action when the handler returns
}

// A crash: the text kept first, then the terminal given back, then the
// death by the same signal (a fault's instruction, run again, faults with
// the default action; a raised one is delivered when the handler returns).
void OnCrashSignal(int sig) {
  WriteCrashRescue();
  EndUnfinishedWork();
  RestoreTerminal();
  WriteHeldErrorLines();
  signal(sig, SIG_DFL);
  raise(sig);
}

void OnWakeSignal(int sig) {
  const int savedErrno = errno;
  if (sig == SIGWINCH) g_resized = 1;
  if (sig == SIGCONT) g_continued = 1;
  WakeTerminalWait();
  errno = savedErrno;
}

void Catch(int sig, void (*handler)(int), int flags) {
  struct sigaction old;
  if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN &&
      !(old.sa_flags & SA_SIGINFO))
    return;  // left ignored, as whoever started us wanted (nohup)
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
}

}  // namespace

void CatchEndingSignals() {
  if (g_endingCaught) return;
  g_endingCaught = true;
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) Catch(sig, OnEndingSignal, 0);
}

void EndUnfinishedWork() {
  RemoveUnfinishedFiles();
  EndPrintCommands();
}

int RemoveOnSignal(const std::string& hostPath) {
  if (hostPath.size() >= sizeof g_removals[0].path) return -1;
  CatchEndingSignals();
  for (int slot = 0; slot < static_cast<int>(std::size(g_removals)); ++slot) {
    Removal& removal = g_removals[slot];
    if (removal.used) continue;
    std::memcpy(removal.path, hostPath.c_str(), hostPath.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);  // the name is whole before it is used
    removal.used = 1;
    return slot;
  }
  return -1;
}

void ForgetRemovalOnSignal(int slot) {
  if (slot >= 0 && slot < static_cast<int>(std::size(g_removals))) g_removals[slot].used = 0;
}

void InstallTerminalGuard() {
  if (g_installed) return;
  g_installed = true;
  if (pipe2(g_wake, O_NONBLOCK | O_CLOEXEC) != 0) g_wake[0] = g_wake[1] = -1;
  stack_t stack;
  std::memset(&stack, 0, sizeof stack);
  stack.ss_sp = g_signalStack;
  stack.ss_size = sizeof g_signalStack;
  sigaltstack(&stack, nullptr);
  CatchEndingSignals();
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) Catch(sig, OnCrashSignal, SA_ONSTACK);
  for (int sig : {SIGWINCH, SIGCONT}) Catch(sig, OnWakeSignal, SA_RESTART);
  std::atexit([] {
    RestoreTerminal();
    WriteHeldErrorLines();
  });
}

void ArmTerminalGuard(const struct termios& saved, const std::string& restoreBytes) {
  g_armed = 0;
  g_saved = saved;
  g_restoreLength = std::min(restoreBytes.size(), sizeof g_restore);
  std::memcpy(g_restore, restoreBytes.data(), g_restoreLength);
  g_armed = 1;
}

void DisarmTerminalGuard() { g_armed = 0; }

int TerminalWakeFd() { return g_wake[0]; }

void WakeTerminalWait() {
  if (g_wake[1] < 0) return;
  const int savedErrno = errno;
  const char byte = 1;
  ssize_t ignored = write(g_wake[1], &byte, 1);
  (void)ignored;
  errno = savedErrno;
}

void DrainTerminalWake() {
  if (g_wake[0] < 0) return;
  char buffer[64];
  while (read(g_wake[0], buffer, sizeof buffer) > 0) {
  }
}

bool TakeTerminalResized() {
  if (!g_resized) return false;
  g_resized = 0;
  return true;
}

bool TakeTerminalContinued() {
  if (!g_continued) return false;
  g_continued = 0;
  return true;
}

}  // namespace pt
