#pragma once
// Drives the built program in a real terminal: a detached tmux session of
// 80 x 25 (or as many rows as asked), keys sent as hex bytes, the screen
// read back as text.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "support/eventually.h"

namespace pt {

inline std::string Shell(const std::string& command) {
  std::string out;
  FILE* f = popen(command.c_str(), "r");
  if (!f) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  pclose(f);
  return out;
}

inline bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

class TmuxSession {
 public:
  // command runs in the session's only pane; the session stays open after it
  // ends so its exit code can be read.
  explicit TmuxSession(const std::string& command, const std::string& directory = ".",
                       int rows = 25) {
    name_ = "pt" + std::to_string(getpid()) + "_" + std::to_string(counter()++);
    socket_ = "-L " + name_;
    Shell("tmux " + socket_ + " -f /dev/null new-session -d -x 80 -y " + std::to_string(rows) +
          " -s " + name_ + " -c '" + directory + "' \"" + command +
          "; echo EXITED:\\$?; sleep 600\"");
    Shell("tmux " + socket_ + " set-option -t " + name_ + " status off");
  }
  // The pane's processes are killed outright before the terminal goes: a
  // hang-up would have the program write into a folder the test is about
  // to remove, and its SIGCONT can swallow the stop that a leak checker at
  // exit waits for, which leaves that program spinning for good.
  // (What is left are zombies, which the system reaps in its own time.)
  ~TmuxSession() {
    const std::string session = std::to_string(std::atoi(
        Shell("tmux " + socket_ + " display-message -p -t " + name_ + " '#{pane_pid}' 2>/dev/null")
            .c_str()));
    if (session != "0") Shell("pkill -KILL -s " + session);
    Shell("tmux " + socket_ + " kill-server 2>/dev/null");
    if (session != "0")
      Eventually([&] { return Shell("ps -o stat= -s " + session + " | grep -v ^Z").empty(); });
  }

  // Bytes as keys, each sent as its hex code so nothing is interpreted.
  void SendBytes(const std::string& bytes) {
    std::string cmd = "tmux " + socket_ + " send-keys -t " + name_ + " -H";
    char hex[4];
    for (unsigned char c : bytes) {
      std::snprintf(hex, sizeof hex, " %02x", c);
      cmd += hex;
    }
    Shell(cmd);
  }
  // The window as a user drags it to another size.
  void Resize(int columns, int rows) {
    Shell("tmux " + socket_ + " resize-window -t " + name_ + " -x " + std::to_string(columns) +
          " -y " + std::to_string(rows));
  }
  std::string Screen() { return Shell("tmux " + socket_ + " capture-pane -p -t " + name_); }
  // The screen with the lines the terminal wrapped joined again.
  std::string JoinedScreen() {
    return Shell("tmux " + socket_ + " capture-pane -p -J -t " + name_);
  }
  // The screen's 25 rows (or count), each without its trailing blanks.
  std::vector<std::string> Rows(size_t count = 25) {
    std::vector<std::string> rows;
    std::istringstream in(Screen());
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    rows.resize(count);
    return rows;
  }
  std::string Query(const std::string& format) {
    return Shell("tmux " + socket_ + " display-message -p -t " + name_ + " '" + format + "'");
  }
  // Closes the pane as the user closing the window does.
  void KillPane() { Shell("tmux " + socket_ + " kill-pane -t " + name_); }
  // Waits until the screen shows text (up to about five seconds).
  bool WaitFor(const std::string& text) {
    return Eventually([&] { return Screen().find(text) != std::string::npos; });
  }
  // Waits until the screen is another than it was.
  bool WaitForChange(const std::string& screen) {
    return Eventually([&] { return Screen() != screen; }, std::chrono::seconds(1));
  }

 private:
  static int& counter() {
    static int c = 0;
    return c;
  }
  std::string name_, socket_;
};

}  // namespace pt
