#include "platform/host/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace pt {

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// In the child: what the program changed for itself must not reach it.
void ResetForChild() {
  for (int sig : {SIGPIPE, SIGXFSZ, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGWINCH, SIGTSTP,
                  SIGTTOU, SIGTTIN, SIGCONT})
    signal(sig, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// In the child: fd becomes the standard descriptor target and survives exec.
void Redirect(int fd, int target) {
  if (fd < 0) return;
  if (fd == target)
    fcntl(fd, F_SETFD, 0);
  else
    dup2(fd, target);
}

}  // namespace

void GiveTerminalTo(int tty, pid_t group) {
  // Only with SIGTTOU held off may a background process do it.
  sigset_t block, old;
  sigemptyset(&block);
  sigaddset(&block, SIGTTOU);
  sigprocmask(SIG_BLOCK, &block, &old);
  tcsetpgrp(tty, group);
  sigprocmask(SIG_SETMASK, &old, nullptr);
}

std::string FindOnPath(const std::string& command) {
  if (command.empty()) return std::string();
  if (command.find('/') != std::string::npos) return IsExecutableFile(command) ? command : "";
  const char* path = std::getenv("PATH");
  const std::string dirs =
      (path != nullptr && *path != '\0') ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    // An empty PATH entry means the working directory.
    const std::string dir = end > start ? dirs.substr(start, end - start) : std::string(".");
    const std::string candidate = dir + "/" + command;
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return std::string();
}

int StartChild(const std::string& path, const std::vector<std::string>& arguments, int inputFd,
               int outputFd, int errorFd, pid_t& child, int foregroundTty) {
  // Everything the child needs is made before fork: after it only
  // async-signal-safe calls are made.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  // The exec's failure comes back through a pipe that a successful exec
  // closes.
  int status[2];
  if (pipe2(status, O_CLOEXEC) != 0) return errno;
  const pid_t pid = fork();
  if (pid < 0) {
    const int error = errno;
    close(status[0]);
    close(status[1]);
    return error;
  }
  if (pid == 0) {
    close(status[0]);
    // Done on both sides of the fork, so that neither order of the two
    // finds the child in the background.
    if (foregroundTty >= 0) {
      setpgid(0, 0);
      GiveTerminalTo(foregroundTty, getpid());
    }
    ResetForChild();
    Redirect(inputFd, 0);
    Redirect(outputFd, 1);
    Redirect(errorFd, 2);
    execv(path.c_str(), argv.data());
    const int error = errno;
    ssize_t ignored = write(status[1], &error, sizeof error);
    (void)ignored;
    _exit(127);
  }
  close(status[1]);
  if (foregroundTty >= 0) {
    setpgid(pid, pid);
    GiveTerminalTo(foregroundTty, pid);
  }
  int error = 0;
  ssize_t got;
  do {
    got = read(status[0], &error, sizeof error);
  } while (got < 0 && errno == EINTR);
  close(status[0]);
  if (got == static_cast<ssize_t>(sizeof error)) {
    int ignored;
    WaitForChild(pid, ignored);
    if (foregroundTty >= 0) GiveTerminalTo(foregroundTty, getpgrp());
    return error != 0 ? error : ENOEXEC;
  }
  child = pid;
  return 0;
}

bool WaitForChild(pid_t child, int& status) {
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace pt
