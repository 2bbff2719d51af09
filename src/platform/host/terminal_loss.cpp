#include "platform/host/terminal_loss.h"

#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host/terminal_guard.h"

namespace pt {

namespace {
volatile sig_atomic_t g_deferring = 0;
volatile sig_atomic_t g_noted = 0;
}  // namespace

void DeferEndingSignals(bool on) {
  if (on) InstallTerminalGuard();  // stream mode catches them only from now on
  g_deferring = on ? 1 : 0;
}

bool DeferEndingSignal(int sig) {
  if (!g_deferring || (sig != SIGHUP && sig != SIGTERM)) return false;
  if (g_noted == 0) g_noted = sig;
  WakeTerminalWait();
  return true;
}

int DeferredEndingSignal() { return g_noted; }

void EndByDeferredSignal() {
  g_deferring = 0;
  if (g_noted != 0) raise(g_noted);  // through the handler, which ends the process
  _exit(g_noted != 0 ? 128 + g_noted : 1);
}

bool WaitForChildUnlessSignalled(pid_t child) {
  int status;
  const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  if (pidFd < 0) {
    // Without a descriptor for the child, the signal's interruption of the
    // wait is what tells.
    while (waitpid(child, &status, 0) < 0) {
      if (errno != EINTR) return true;
      if (g_noted != 0) return false;
    }
    return true;
  }
  while (g_noted == 0) {
    pollfd fds[2] = {{pidFd, POLLIN, 0}, {TerminalWakeFd(), POLLIN, 0}};
    const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
    if (poll(fds, count, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents != 0) break;
    DrainTerminalWake();
  }
  close(pidFd);
  if (g_noted != 0) return false;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace pt
