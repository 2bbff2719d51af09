#include "platform/host/host_platform.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/host/error_lines.h"
#include "platform/host/host_platform_impl.h"
#include "platform/host/library_messages.h"
#include "platform/host/terminal_guard.h"
#include "platform/host/terminal_loss.h"

namespace pt {

namespace {

// A standard descriptor left closed would be the first file opened, and
// the screen or the error lines would be written into that file. Output
// that was closed stays unwritable, so its writes fail as they would have.
void KeepStandardDescriptorsApart() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
    if (fcntl(fd, F_GETFD) < 0 && errno == EBADF)
      open("/dev/null", (fd == STDERR_FILENO ? O_WRONLY : O_RDONLY) | O_CLOEXEC);
}

void PrepareProcess() {
  KeepStandardDescriptorsApart();
  // A printer spooler that dies must show as a failed write, a file-size
  // limit as a short write; and children must be waited for.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGCHLD, SIG_DFL);
}

void ClearVideo(Byte* video) {
  for (int i = 0; i < kVideoBytes; i += 2) {
    video[i] = ' ';
    video[i + 1] = kDefaultAttribute;
  }
}

}  // namespace

std::unique_ptr<Platform> MakeHostPlatform() { return MakeHostPlatform(HostOptions{}); }

std::unique_ptr<Platform> MakeHostPlatform(const HostOptions& options) {
  return std::make_unique<HostPlatform>(options);
}

HostPlatform::HostPlatform(const HostOptions& options) {
  PrepareProcess();
  ClearVideo(screen_.video);
  console_ = MakeHostConsole(options, screen_);
  keysTypedAhead_ = console_->KeysAreTypedAhead();
  screenShown_ = console_->ShowsScreen();
  HoldErrorLines(screenShown_);
}

bool HostPlatform::KeyMayBeWaiting() {
  if (keysTypedAhead_) return false;
  // Looking at the terminal is a system call; a key waits a few
  // milliseconds at most before it is seen.
  constexpr int64_t kLookEveryMs = 4;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  const int64_t ms = int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
  if (ms - lastKeyLookMs_ < kLookEveryMs) return false;
  lastKeyLookMs_ = ms;
  return true;
}

HostPlatform::~HostPlatform() { Shutdown(); }

void HostPlatform::CatchLibraryMessages(bool on) {
  if (!on) {
    EndCatchingLibraryMessages();
  } else if (screenShown_) {
    BeginCatchingLibraryMessages();
  }
}

void HostPlatform::Shutdown() {
  // A request to end that waited for the rescue ends the rest as it would
  // have at once.
  if (DeferredEndingSignal() != 0) EndUnfinishedWork();
  EndCatchingLibraryMessages();
  console_->Close();
  // Written where the user sees them, once the terminal is theirs again.
  HoldErrorLines(false);
}

void HostPlatform::Exit(int code) {
  Shutdown();
  std::fflush(nullptr);
  std::exit(code);
}

void HostPlatform::SetCursor(int column, int row) {
  screen_.cursorColumn = column;
  screen_.cursorRow = row;
  // Every write moves the cursor: a long run that never looks at the keys
  // (a generation run) still shows its progress.
  console_->ScreenChanged();
}

void HostPlatform::SetVideoMode(Byte mode) {
  videoMode_ = mode;
  ClearVideo(screen_.video);
}

void HostPlatform::ReadCursorShape(Byte& start, Byte& end) {
  start = screen_.cursorStart;
  end = screen_.cursorEnd;
}

void HostPlatform::SetCursorShape(Byte start, Byte end) {
  screen_.cursorStart = start;
  screen_.cursorEnd = end;
}

void HostPlatform::DosVersion(Byte& major, Byte& minor) {
  major = 5;
  minor = 0;
}

}  // namespace pt
