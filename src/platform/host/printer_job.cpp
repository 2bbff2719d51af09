#include "platform/host/printer_job.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "platform/code_page_437.h"
#include "platform/host/child_process.h"
#include "platform/host/dos_errors.h"
#include "platform/host/terminal_guard.h"
#include "platform/host/terminal_loss.h"

namespace pt {

namespace {

// How long a print command that was asked to end may take before it is
// killed.
constexpr int kPrintEndGraceMs = 2000;

// The print commands still running, in plain static data for the signal
// handler: the process and a descriptor that stays its own.
struct RunningCommand {
  volatile sig_atomic_t pid;
  volatile sig_atomic_t pidFd;
};
RunningCommand g_running[8] = {};

int OpenPidFd(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

void SendTo(const RunningCommand& command, int sig) {
  if (command.pidFd >= 0)
    syscall(SYS_pidfd_send_signal, command.pidFd, sig, nullptr, 0);
  else
    kill(command.pid, sig);
}

int Remember(pid_t pid) {
  for (int slot = 0; slot < static_cast<int>(std::size(g_running)); ++slot) {
    if (g_running[slot].pid != 0) continue;
    g_running[slot].pidFd = OpenPidFd(pid);
    g_running[slot].pid = pid;
    return slot;
  }
  return -1;
}

void Forget(int slot) {
  if (slot < 0 || g_running[slot].pid == 0) return;
  RunningCommand& command = g_running[slot];
  command.pid = 0;
  if (command.pidFd >= 0) close(command.pidFd);
  command.pidFd = -1;
}

// Waits for the command to end, or for an ending signal to be noted (false).
bool WaitUnlessSignalled(pid_t pid, int pidFd, int& status) {
  while (pidFd >= 0 && DeferredEndingSignal() == 0) {
    pollfd fds[2] = {{pidFd, POLLIN, 0}, {TerminalWakeFd(), POLLIN, 0}};
    const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
    if (poll(fds, count, -1) < 0 && errno != EINTR) break;
    if (fds[0].revents != 0) break;
    if (count == 2 && fds[1].revents != 0) DrainTerminalWake();
  }
  if (DeferredEndingSignal() != 0) return false;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
    if (DeferredEndingSignal() != 0) return false;
  }
  return true;
}

}  // namespace

void EndPrintCommands() {
  bool any = false;
  for (const RunningCommand& command : g_running)
    if (command.pid != 0) {
      SendTo(command, SIGTERM);
      any = true;
    }
  if (!any) return;
  // The program need not stay for the rest: a small process of its own
  // kills what is still there when the grace is over. (Where the system
  // offers no process descriptor, SIGTERM is all.)
  const pid_t watcher = _Fork();
  if (watcher != 0) {
    for (int slot = 0; slot < static_cast<int>(std::size(g_running)); ++slot) Forget(slot);
    return;
  }
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_SETMASK, &all, nullptr);
  pollfd left[std::size(g_running)];
  nfds_t count = 0;
  for (const RunningCommand& command : g_running)
    if (command.pid != 0 && command.pidFd >= 0) left[count++] = {command.pidFd, POLLIN, 0};
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const int64_t deadline =
      static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000 + kPrintEndGraceMs;
  while (count > 0) {
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t wait =
        deadline - (static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000);
    if (wait <= 0 || (poll(left, count, static_cast<int>(wait)) < 0 && errno != EINTR)) break;
    nfds_t kept = 0;
    for (nfds_t i = 0; i < count; ++i)
      if (left[i].revents == 0) left[kept++] = left[i];
    count = kept;
  }
  for (nfds_t i = 0; i < count; ++i)
    syscall(SYS_pidfd_send_signal, left[i].fd, SIGKILL, nullptr, 0);
  _exit(0);
}

std::vector<std::string> SplitPrintCommand(const std::string& line) {
  static constexpr const char* kBlanks = " \t\r\n";
  std::vector<std::string> words;
  size_t start = line.find_first_not_of(kBlanks);
  while (start != std::string::npos) {
    const size_t end = line.find_first_of(kBlanks, start);
    words.push_back(line.substr(start, end == std::string::npos ? end : end - start));
    start = line.find_first_not_of(kBlanks, end);
  }
  return words;
}

std::vector<std::string> PrintCommand() {
  const char* setting = std::getenv("PARCELTRON_PRINT");
  std::vector<std::string> words = SplitPrintCommand(setting != nullptr ? setting : "");
  if (words.empty()) words = {"lp", "-o", "raw"};
  return words;
}

namespace {

// "print command "lp -o raw"", as the user's setting spells it.
std::string CommandWords(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
  return "print command \"" + Utf8ToCp437(line) + "\"";
}

Byte PrinterFailure(Byte code, const std::string& command, std::string_view what) {
  NoteHostFailure(code, command + " " + std::string(what), true);
  return code;
}

}  // namespace

PrinterJob::~PrinterJob() { Finish(); }

Byte PrinterJob::Start() {
  std::vector<std::string> arguments = PrintCommand();
  command_ = CommandWords(arguments);
  const std::string spooler = FindOnPath(arguments.front());
  if (spooler.empty()) return PrinterFailure(kDriveNotReady, command_, "could not be started");
  arguments.erase(arguments.begin());
  int data[2];
  if (pipe2(data, O_CLOEXEC) != 0)
    return PrinterFailure(kDriveNotReady, command_, "could not be started");
  // The command's own words ("request id is ...") would land on the screen.
  const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
  // A request to end must cancel the job, never leave it to be submitted:
  // one that comes while the command starts waits until it is known.
  CatchEndingSignals();
  sigset_t ending, before;
  sigemptyset(&ending);
  for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaddset(&ending, sig);
  sigprocmask(SIG_BLOCK, &ending, &before);
  pid_t pid = -1;
  const int error = StartChild(spooler, arguments, data[0], quiet, quiet, pid);
  if (error == 0) slot_ = Remember(pid);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  if (quiet >= 0) close(quiet);
  close(data[0]);
  if (error != 0) {
    close(data[1]);
    return PrinterFailure(kDriveNotReady, command_, "could not be started");
  }
  spooler_ = pid;
  pipe_ = data[1];
  // Written only when it can take more, so that a command that stops
  // reading never holds the program past a request to end.
  fcntl(pipe_, F_SETFL, fcntl(pipe_, F_GETFL) | O_NONBLOCK);
  return kOk;
}

Byte PrinterJob::Write(const Byte* bytes, uint32_t count, uint32_t& done) {
  done = 0;
  if (pipe_ < 0) return kWriteFault;
  while (done < count) {
    if (DeferredEndingSignal() != 0) return kWriteFault;
    const ssize_t n = write(pipe_, bytes + done, count - done);
    if (n > 0) {
      done += static_cast<uint32_t>(n);
    } else if (n < 0 && errno == EAGAIN) {
      pollfd fds[2] = {{pipe_, POLLOUT, 0}, {TerminalWakeFd(), POLLIN, 0}};
      const nfds_t watched = fds[1].fd >= 0 ? 2 : 1;
      if (poll(fds, watched, -1) > 0 && watched == 2 && fds[1].revents != 0) DrainTerminalWake();
    } else if (n == 0 || errno != EINTR) {
      // The command has gone (the broken pipe signal is ignored).
      return PrinterFailure(kWriteFault, command_, "stopped taking the pages");
    }
  }
  return kOk;
}

Byte PrinterJob::Finish() {
  if (spooler_ < 0) return kOk;
  if (pipe_ >= 0) close(pipe_);
  pipe_ = -1;
  int status = 0;
  const int pidFd = slot_ >= 0 ? g_running[slot_].pidFd : -1;
  const bool waited = WaitUnlessSignalled(spooler_, pidFd, status);
  spooler_ = -1;
  // A command left running at a request to end is ended on the way out.
  if (!waited) return kWriteFault;
  Forget(slot_);
  slot_ = -1;
  if (WIFSIGNALED(status))
    return PrinterFailure(kWriteFault, command_,
                          "was ended by signal " + std::to_string(WTERMSIG(status)));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return PrinterFailure(kWriteFault, command_,
                          "ended with exit status " + std::to_string(WEXITSTATUS(status)));
  return kOk;
}

void PrinterJob::Cancel() {
  if (spooler_ < 0) return;
  kill(spooler_, SIGTERM);
  if (pipe_ >= 0) close(pipe_);
  pipe_ = -1;
  int status = 0;
  WaitForChild(spooler_, status);
  spooler_ = -1;
  Forget(slot_);
  slot_ = -1;
}

}  // namespace pt
