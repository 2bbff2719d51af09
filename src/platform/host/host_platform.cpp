#include "platform/host/host_platform.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/host/host_platform_impl.h"
#include "platform/host/terminal_guard.h"

namespace pt {

namespace {

// The screen is brought up to date at most this often while the program
// only tests for keys, so that long operations stay fast.
constexpr int64_t kShowIntervalMs = 16;

int64_t NowMs() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

void PrepareProcess() {
  // A printer spooler that dies must show as a failed write, a file-size
  // limit as a short write; and children must be waited for.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGCHLD, SIG_DFL);
}

}  // namespace

std::unique_ptr<Platform> MakeHostPlatform() { return MakeHostPlatform(HostOptions{}); }

std::unique_ptr<Platform> MakeHostPlatform(const HostOptions& options) {
  return std::make_unique<HostPlatform>(options);
}

HostPlatform::HostPlatform(const HostOptions& options)
    : stream_(options.inputFd, options.outputFd), input_(options.inputFd) {
  PrepareProcess();
  for (int i = 0; i < kVideoBytes; i += 2) {
    video_[i] = ' ';
    video_[i + 1] = kDefaultAttribute;
  }
  const bool ownTerminal = options.inputFd == STDIN_FILENO && options.outputFd == STDOUT_FILENO &&
                           isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  if (options.fullScreen && ownTerminal) {
    std::string why;
    screen_ = TerminalScreen::Open(why);
    if (!screen_)
      std::fprintf(stderr, "PARCELTRON: %s; running in stream mode (keys are plain input bytes).\n",
                   why.c_str());
  }
}

HostPlatform::~HostPlatform() { Shutdown(); }

void HostPlatform::Shutdown() {
  if (screen_) screen_->Close();
  stream_.Flush();
}

void HostPlatform::Exit(int code) {
  Shutdown();
  std::fflush(nullptr);
  std::exit(code);
}

void HostPlatform::SetCursor(int column, int row) {
  cursorColumn_ = column;
  cursorRow_ = row;
  // Every write moves the cursor: a long run that never looks at the keys
  // (a generation run) still shows its progress.
  ShowIfDue();
}

void HostPlatform::Beep() {
  // In stream mode the bell went out with the text.
  if (screen_) screen_->Bell();
}

void HostPlatform::StreamOutput(Byte c) {
  if (!screen_) stream_.Put(c);
}

void HostPlatform::SetVideoMode(Byte mode) {
  videoMode_ = mode;
  for (int i = 0; i < kVideoBytes; i += 2) {
    video_[i] = ' ';
    video_[i + 1] = kDefaultAttribute;
  }
}

void HostPlatform::ReadCursorShape(Byte& start, Byte& end) {
  start = cursorStart_;
  end = cursorEnd_;
}

void HostPlatform::SetCursorShape(Byte start, Byte end) {
  cursorStart_ = start;
  cursorEnd_ = end;
}

void HostPlatform::DosVersion(Byte& major, Byte& minor) {
  major = 5;
  minor = 0;
}

void HostPlatform::Show() {
  if (!screen_) return;
  screen_->Show(video_, cursorColumn_, cursorRow_, CursorLookOf(cursorStart_, cursorEnd_));
  lastShownMs_ = NowMs();
}

void HostPlatform::ShowIfDue() {
  if (screen_ && NowMs() - lastShownMs_ >= kShowIntervalMs) Show();
}

void HostPlatform::PumpTerminal(int timeoutMs) {
  pollfd fds[2] = {{input_, POLLIN, 0}, {TerminalWakeFd(), POLLIN, 0}};
  const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
  const int ready = inputEnded_ ? 0 : poll(fds, count, timeoutMs);
  if (ready > 0 && fds[0].revents != 0) {
    Byte buffer[256];
    const ssize_t n = read(input_, buffer, sizeof buffer);
    if (n > 0)
      keys_.Feed(buffer, static_cast<size_t>(n), NowMs());
    else if (n == 0 || (errno != EINTR && errno != EAGAIN))
      inputEnded_ = true;  // the terminal has gone
  }
  if (ready > 0 && count == 2 && fds[1].revents != 0) {
    DrainTerminalWake();
    Show();  // a resize or a return from a stop repaints at once
  }
  keys_.Settle(NowMs());
}

bool HostPlatform::KeyWaiting() {
  if (!screen_) return stream_.KeyWaiting();
  ShowIfDue();
  PumpTerminal(0);
  // Keys typed behind the too-small notice are kept for when the program
  // can be seen again, so nothing happens that the user cannot see.
  if (screen_->TooSmall() && !inputEnded_) return false;
  return keys_.HasKey() || inputEnded_;
}

void HostPlatform::WaitForKey() {
  if (!screen_) {
    stream_.WaitForKey();
    return;
  }
  Show();
  PumpTerminal(0);
  while ((!keys_.HasKey() || screen_->TooSmall()) && !inputEnded_) {
    const int64_t settle = keys_.MsUntilSettle(NowMs());
    PumpTerminal(settle < 0 ? -1 : static_cast<int>(settle) + 1);
  }
}

Byte HostPlatform::ReadKeyByte() {
  if (!screen_) return stream_.ReadKey();
  while (!keys_.HasKey() && !inputEnded_) WaitForKey();
  if (keys_.HasKey()) return keys_.TakeKey();
  ++keysAfterEnd_;
  return 13;
}

int HostPlatform::KeysAfterInputEnded() const {
  return screen_ ? keysAfterEnd_ : stream_.KeysAfterInputEnded();
}

}  // namespace pt
