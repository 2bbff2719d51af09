#pragma once
// Runs the built program as a user's shell would: arguments passed as they
// are, standard input from a string, standard output and standard error
// collected.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace pt {

struct RunResult {
  int exitCode = -1;
  std::string output;
  std::string errors;  // standard error
};

inline std::string ProgramPath() { return std::string(PT_BINARY_DIR) + "/parceltron"; }

// Who runs the program: the test's own user, or, when the tests run as
// root (as CI does), the user nobody, for whom permissions hold; the folder
// it works in must then be nobody's (GiveToRunner).
enum class Runner { TestUser, UnprivilegedUser };
inline constexpr uid_t kNobody = 65534;

// Gives a folder and what it holds to the user a Runner::UnprivilegedUser run is.
inline void GiveToRunner(const std::string& directory) {
  if (geteuid() != 0) return;
  const std::string command = "chown -R 65534:65534 '" + directory + "'";
  if (std::system(command.c_str()) != 0) std::abort();
}

// env entries "NAME=value" are added to the environment of the child.
inline RunResult RunProgramBinary(const std::vector<std::string>& args, const std::string& input,
                                  const std::string& directory = ".",
                                  const std::vector<std::string>& env = {},
                                  Runner runner = Runner::TestUser) {
  // The user nobody may not reach the build tree (a clone in a folder only
  // root may enter): it runs a copy of the program in its own folder.
  std::string path = ProgramPath();
  const bool unprivileged = runner == Runner::UnprivilegedUser && geteuid() == 0;
  if (unprivileged) {
    const std::string copy = directory + "/.parceltron";
    std::error_code failed;
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing,
                               failed);
    if (failed || chown(copy.c_str(), kNobody, kNobody) != 0 || chmod(copy.c_str(), 0755) != 0)
      return {};
    path = copy;
  }
  int in[2], out[2], err[2];
  if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    close(in[1]);
    close(out[0]);
    close(err[0]);
    if (unprivileged && (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
                         setresuid(kNobody, kNobody, kNobody) != 0))
      _exit(125);
    // A home of the run's own, as a login gives one (nobody reads root's),
    // so that no settings or remembered mappings of the developer's own
    // change what a test sees; a test that wants a setting sets HOME or
    // XDG_CONFIG_HOME in env.
    const std::string home = std::filesystem::absolute(directory).string();
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    if (chdir(directory.c_str()) != 0) _exit(126);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  // A program that ends before it has read its input (--help) leaves the
  // feed a failed write, not a signal that ends the test.
  struct sigaction ignorePipe = {}, oldPipe = {};
  ignorePipe.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignorePipe, &oldPipe);
  // Feed the input while reading both outputs, so no pipe can fill up.
  RunResult r;
  size_t sent = 0;
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  bool inputOpen = true;
  if (input.empty()) {
    close(in[1]);
    inputOpen = false;
  }
  char buf[4096];
  bool outOpen = true, errOpen = true;
  while (outOpen || errOpen) {
    if (inputOpen) {
      const ssize_t n = write(in[1], input.data() + sent, input.size() - sent);
      if (n > 0) sent += static_cast<size_t>(n);
      if (sent == input.size() || (n < 0 && errno != EAGAIN)) {
        close(in[1]);
        inputOpen = false;
      }
    }
    pollfd fds[2] = {{outOpen ? out[0] : -1, POLLIN, 0}, {errOpen ? err[0] : -1, POLLIN, 0}};
    // While input is still to be fed, look again soon.
    if (poll(fds, 2, inputOpen ? 10 : -1) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) {
        (i == 0 ? r.output : r.errors).append(buf, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        (i == 0 ? outOpen : errOpen) = false;
      }
    }
  }
  if (inputOpen) close(in[1]);
  sigaction(SIGPIPE, &oldPipe, nullptr);
  close(out[0]);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

}  // namespace pt
