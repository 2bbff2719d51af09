#include "platform/host/terminal_loss.h"

#include <signal.h>
#include <unistd.h>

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

}  // namespace pt
