#include "platform/host/child_job.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host/child_process.h"
#include "platform/host/monotonic_clock.h"
#include "platform/host/terminal_guard.h"
#include "platform/host/terminal_loss.h"

namespace pt {

namespace {

// How long a child asked to end by a hang-up may take before it is killed.
constexpr int kChildEndGraceMs = 500;

void OnChildChanged(int) { WakeTerminalWait(); }

// While the child runs, its changes of state wake the wait.
class WakeOnChildChange {
 public:
  WakeOnChildChange() {
    struct sigaction action = {};
    action.sa_handler = OnChildChanged;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGCHLD, &action, &old_);
  }
  ~WakeOnChildChange() { sigaction(SIGCHLD, &old_, nullptr); }
  WakeOnChildChange(const WakeOnChildChange&) = delete;
  WakeOnChildChange& operator=(const WakeOnChildChange&) = delete;

 private:
  struct sigaction old_;
};

// Waits until the wake descriptor is readable or timeoutMs has passed (-1:
// no limit).
void SleepUntilWoken(int timeoutMs) {
  pollfd fd = {TerminalWakeFd(), POLLIN, 0};
  if (fd.fd < 0) {
    const struct timespec step = {0, 10'000'000};
    nanosleep(&step, nullptr);
    return;
  }
  if (poll(&fd, 1, timeoutMs) > 0) DrainTerminalWake();
}

class ChildJob {
 public:
  explicit ChildJob(const std::string& program) {
    // The terminal goes to the child only where it is the program's to give.
    jobControl_ = isatty(STDIN_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp() &&
                  tcgetattr(STDIN_FILENO, &userModes_) == 0;
    result_.startError =
        StartChild(program, {}, -1, -1, -1, child_, jobControl_ ? STDIN_FILENO : -1);
  }

  ChildRun Wait() {
    if (result_.startError != 0) return result_;
    for (;;) {
      int status;
      const pid_t got = waitpid(child_, &status, (jobControl_ ? WUNTRACED : 0) | WNOHANG);
      if (got == child_ && WIFSTOPPED(status)) {
        StopWithChild();
        continue;
      }
      if (got == child_ || (got < 0 && errno != EINTR)) break;
      if (DeferredEndingSignal() != 0) {
        EndChild();
        result_.ended = true;
        break;
      }
      SleepUntilWoken(-1);
    }
    if (jobControl_) {
      GiveTerminalTo(STDIN_FILENO, getpgrp());
      if (result_.ended) tcsetattr(STDIN_FILENO, TCSADRAIN, &userModes_);
    }
    return result_;
  }

 private:
  // The child stopped (Ctrl-Z, or a stop signal): the program stops too, as
  // one job with it, and when it goes on the child gets the terminal back
  // in its own modes and runs on.
  void StopWithChild() {
    struct termios childModes;
    bool haveModes = false;
    if (tcgetpgrp(STDIN_FILENO) == child_) {
      haveModes = tcgetattr(STDIN_FILENO, &childModes) == 0;
      GiveTerminalTo(STDIN_FILENO, getpgrp());
      tcsetattr(STDIN_FILENO, TCSADRAIN, &userModes_);
    }
    StopProgram();
    // Sent on in the background (bg), the child stops again at its first
    // use of the terminal, and the program with it.
    if (tcgetpgrp(STDIN_FILENO) == getpgrp()) {
      if (haveModes) tcsetattr(STDIN_FILENO, TCSADRAIN, &childModes);
      GiveTerminalTo(STDIN_FILENO, child_);
    }
    kill(-child_, SIGCONT);
  }

  // The stop is a job-control one: the system drops it where nothing above
  // does job control (the program leads its session, or its group is
  // orphaned), and so does a program started with stops ignored.
  static void StopProgram() {
    struct sigaction old;
    if (sigaction(SIGTSTP, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) return;
    struct sigaction stop = {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, nullptr);
    sigset_t tstp, mask;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, &mask);
    kill(0, SIGTSTP);  // the program's whole job
    sigprocmask(SIG_SETMASK, &mask, nullptr);
    sigaction(SIGTSTP, &old, nullptr);
  }

  // A hang-up for the child and what it started, a kill after the grace,
  // and the child reaped. A job the child started in a group of its own
  // (a shell's) that holds the terminal now is ended alike, as the shell
  // may not pass the hang-up on.
  void Signal(int sig) {
    if (jobControl_)
      kill(-child_, sig);
    else
      kill(child_, sig);
    if (foreground_ > 0) kill(-foreground_, sig);
  }
  void EndChild() {
    if (jobControl_) {
      const pid_t holder = tcgetpgrp(STDIN_FILENO);
      if (holder > 0 && holder != getpgrp() && holder != child_) foreground_ = holder;
    }
    Signal(SIGHUP);
    Signal(SIGCONT);
    const int64_t deadline = MonotonicMs() + kChildEndGraceMs;
    siginfo_t info;
    for (;;) {
      info.si_pid = 0;
      // Left unreaped, so that its group's number stays its own.
      if (waitid(P_PID, static_cast<id_t>(child_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
          info.si_pid == child_)
        break;
      const int64_t left = deadline - MonotonicMs();
      if (left <= 0) break;
      SleepUntilWoken(static_cast<int>(left));
    }
    Signal(SIGKILL);
    int status;
    while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
  }

  pid_t child_ = -1;
  pid_t foreground_ = -1;  // the terminal's job at the end, when not ours or the child's
  bool jobControl_ = false;
  struct termios userModes_ = {};
  ChildRun result_;
  WakeOnChildChange wake_;
};

}  // namespace

ChildRun RunChildWithTerminal(const std::string& program) {
  InstallTerminalGuard();  // the wake descriptor
  ChildJob job(program);
  return job.Wait();
}

}  // namespace pt
