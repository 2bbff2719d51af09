#include "platform/host/full_screen_console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host/monotonic_clock.h"
#include "platform/host/terminal_guard.h"
#include "platform/host/terminal_loss.h"

namespace pt {

namespace {

// The screen is brought up to date at most this often while the program
// only tests for keys, so that long operations stay fast.
constexpr int64_t kShowIntervalMs = 16;

}  // namespace

void FullScreenConsole::Show() {
  terminal_->Show(screen_.video, screen_.cursorColumn, screen_.cursorRow,
                  CursorLookOf(screen_.cursorStart, screen_.cursorEnd));
  lastShownMs_ = MonotonicMs();
}

void FullScreenConsole::ShowIfDue() {
  if (MonotonicMs() - lastShownMs_ >= kShowIntervalMs) Show();
}

void FullScreenConsole::PumpTerminal(int timeoutMs) {
  pollfd fds[2] = {{input_, POLLIN, 0}, {TerminalWakeFd(), POLLIN, 0}};
  const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
  const int ready = inputEnded_ ? 0 : poll(fds, count, timeoutMs);
  if (ready > 0 && fds[0].revents != 0) {
    Byte buffer[256];
    const ssize_t n = read(input_, buffer, sizeof buffer);
    if (n > 0)
      keys_.Feed(buffer, static_cast<size_t>(n), MonotonicMs());
    else if (n == 0 || (errno != EINTR && errno != EAGAIN))
      inputEnded_ = true;  // the terminal has gone
  }
  if (ready > 0 && count == 2 && fds[1].revents != 0) {
    DrainTerminalWake();
    Show();  // a resize or a return from a stop repaints at once
  }
  keys_.Settle(MonotonicMs());
}

bool FullScreenConsole::KeyWaiting() {
  ShowIfDue();
  PumpTerminal(0);
  // Keys typed behind the too-small notice are kept for when the program
  // can be seen again, so nothing happens that the user cannot see.
  if (terminal_->TooSmall() && !inputEnded_) return false;
  return keys_.HasKey() || inputEnded_;
}

void FullScreenConsole::WaitForKey() {
  Show();
  PumpTerminal(0);
  while ((!keys_.HasKey() || terminal_->TooSmall()) && !inputEnded_ && !DeferredEndingSignal()) {
    const int64_t settle = keys_.MsUntilSettle(MonotonicMs());
    PumpTerminal(settle < 0 ? -1 : static_cast<int>(settle) + 1);
  }
}

bool FullScreenConsole::NextKey(Byte& key) {
  while (!keys_.HasKey() && !inputEnded_ && !DeferredEndingSignal()) WaitForKey();
  if (!keys_.HasKey()) return false;
  key = keys_.TakeKey();
  return true;
}

void FullScreenConsole::HandOver() {
  Show();
  terminal_->HandOver();
}

void FullScreenConsole::TakeBack() {
  terminal_->TakeBack();
  Show();
}

}  // namespace pt
