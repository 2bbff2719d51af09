// The edit text is not lost when the terminal goes away in a real terminal:
// a hang-up, a request to end and the pane closed each leave it in
// PARCELTRON.SAV, and the terminal is given back as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "e2e/tmux_support.h"
#include "platform/dos_test_support.h"
#include "support/key_script.h"
#include "support/run_binary.h"

namespace pt {
namespace {

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

std::vector<pid_t> ChildrenOf(pid_t pid) {
  std::istringstream in(
      Contents("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children"));
  std::vector<pid_t> children;
  for (pid_t child; in >> child;) children.push_back(child);
  return children;
}

// Ended: no such process, or one that only waits to be reaped.
bool Gone(pid_t pid) {
  const std::string status = Contents("/proc/" + std::to_string(pid) + "/status");
  return status.empty() || status.find("State:\tZ") != std::string::npos;
}

// The foreground process group of pid's terminal (-1 when unknown).
pid_t TerminalForegroundOf(pid_t pid) {
  const std::string stat = Contents("/proc/" + std::to_string(pid) + "/stat");
  const size_t name = stat.rfind(')');
  if (name == std::string::npos) return -1;
  std::istringstream in(stat.substr(name + 1));
  std::string state;
  long parent, group, session, tty, foreground = -1;
  in >> state >> parent >> group >> session >> tty >> foreground;
  return static_cast<pid_t>(foreground);
}

bool WaitForFile(const std::string& path) {
  return Eventually([&] { return Exists(path); });
}

// The program in the editor, in dir, with the terminal's modes written to
// "before" and "after" around its run.
class RescueSession {
 public:
  explicit RescueSession(const std::string& dir, const std::string& prefix = "")
      : dir_(dir),
        tmux_("stty -g >before; " + prefix + ProgramPath() +
                  " /MENU; s=\\$?; stty -g >after; (exit \\$s)",
              dir) {}
  TmuxSession& tmux() { return tmux_; }
  void OpenEditor() {
    ASSERT_TRUE(tmux_.WaitFor("MAIN MENU")) << tmux_.Screen();
    tmux_.SendBytes("E");
    ASSERT_TRUE(tmux_.WaitFor("EDITOR IN INS MODE")) << tmux_.Screen();
  }
  void Type(const std::string& keys, const std::string& shown) {
    tmux_.SendBytes(keys);
    ASSERT_TRUE(tmux_.WaitFor(shown)) << tmux_.Screen();
  }
  pid_t ProgramPid() {
    const std::string shell = tmux_.Query("#{pane_pid}");
    const std::vector<pid_t> children = ChildrenOf(std::stoi(shell));
    return children.empty() ? -1 : children.front();
  }
  void Signal(int sig) {
    const pid_t pid = ProgramPid();
    ASSERT_GT(pid, 0);
    kill(pid, sig);
  }
  // The run ended with code, its notes on the screen, the terminal as it was.
  void ExpectEnded(const std::string& code) {
    ASSERT_TRUE(tmux_.WaitFor("EXITED:" + code)) << tmux_.Screen();
    EXPECT_EQ(tmux_.Screen().find("EDITOR IN INS MODE"), std::string::npos) << tmux_.Screen();
    EXPECT_FALSE(Contents(dir_ + "/before").empty());
    EXPECT_EQ(Contents(dir_ + "/before"), Contents(dir_ + "/after"));
  }

 private:
  std::string dir_;
  TmuxSession tmux_;
};

const std::string kTyped = "one\rtwo  ";
const std::string kTypedShown = "CURSOR AT LINE     2 COLUMN   6";
const std::string kSavedText = "one\r\ntwo\r\n\x1a";

TEST(RescueTmuxTest, HangUpAndRequestToEndLeaveTheTextUnderAFreeName) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    int sig;
    bool nameTaken;
  };
  for (const Case c : {Case{SIGHUP, false}, Case{SIGTERM, true}}) {
    SCOPED_TRACE(c.sig);
    TemporaryHostDirectory scratch;
    const std::string& dir = scratch.Root();
    if (c.nameTaken) std::ofstream(dir + "/PARCELTRON.SAV") << "kept";
    const std::string saved = dir + (c.nameTaken ? "/PARCELTRON.SAV.1" : "/PARCELTRON.SAV");
    RescueSession run(dir);
    run.OpenEditor();
    run.Type(kTyped, kTypedShown);
    run.Signal(c.sig);
    run.ExpectEnded("1");
    EXPECT_NE(run.tmux().Screen().find("parceltron: the unsaved edit text is in " + saved),
              std::string::npos)
        << run.tmux().Screen();
    EXPECT_EQ(Contents(saved), kSavedText);
    if (c.nameTaken) {
      EXPECT_EQ(Contents(dir + "/PARCELTRON.SAV"), "kept");
    }
  }
}

// A crash of any kind (a fault, an abort) keeps a changed text, gives the
// terminal back and dies by its own signal; an unchanged text leaves no file.
TEST(RescueTmuxTest, ACrashWritesTheChangedTextAndDiesByItsSignal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL}) {
    SCOPED_TRACE(sig);
    TemporaryHostDirectory scratch;
    const std::string& dir = scratch.Root();
    RescueSession run(dir, "ulimit -c 0; ");
    run.OpenEditor();
    run.Type(kTyped, kTypedShown);
    run.Signal(sig);
    run.ExpectEnded(std::to_string(128 + sig));
    EXPECT_NE(run.tmux().JoinedScreen().find("parceltron: the unsaved edit text is in " + dir +
                                             "/PARCELTRON.SAV"),
              std::string::npos)
        << run.tmux().Screen();
    EXPECT_EQ(Contents(dir + "/PARCELTRON.SAV"), kSavedText);
  }
  TemporaryHostDirectory scratch;
  RescueSession unchanged(scratch.Root(), "ulimit -c 0; ");
  unchanged.OpenEditor();
  unchanged.Signal(SIGSEGV);
  unchanged.ExpectEnded(std::to_string(128 + SIGSEGV));
  EXPECT_FALSE(Exists(scratch.Root() + "/PARCELTRON.SAV"));
}

TEST(RescueTmuxTest, ClosingThePaneLeavesTheText) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  // With the hang-up ignored, the input's failure alone tells.
  // The shell's end sends its group a SIGCONT, which can swallow the stop
  // that a leak checker's attach at exit waits for; that program would spin
  // for good. The tests that signal the program check the rescue's leaks.
  const std::string noLeakCheck = "ASAN_OPTIONS=\\${ASAN_OPTIONS}:detect_leaks=0 ";
  for (const std::string prefix : {"", "trap '' HUP; "}) {
    SCOPED_TRACE(prefix);
    TemporaryHostDirectory scratch;
    const std::string& dir = scratch.Root();
    RescueSession run(dir, prefix + noLeakCheck);
    run.OpenEditor();
    run.Type(kTyped, kTypedShown);
    run.tmux().KillPane();
    ASSERT_TRUE(WaitForFile(dir + "/PARCELTRON.SAV"));
    // The file appears before it is whole.
    Eventually([&] { return Contents(dir + "/PARCELTRON.SAV") == kSavedText; });
    EXPECT_EQ(Contents(dir + "/PARCELTRON.SAV"), kSavedText);
  }
}

TEST(RescueTmuxTest, UnchangedTextLeavesNoFileAndTheSignalEndsTheRun) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TemporaryHostDirectory scratch;
  const std::string& dir = scratch.Root();
  RescueSession run(dir);
  run.OpenEditor();
  run.Type("ab\b\b", "CURSOR AT LINE     1 COLUMN   1");
  run.Signal(SIGHUP);
  run.ExpectEnded(std::to_string(128 + SIGHUP));
  EXPECT_FALSE(Exists(dir + "/PARCELTRON.SAV"));
}

TEST(RescueTmuxTest, UnwritableDirectoryIsReportedAndTheTerminalRestored) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  // Root may write anywhere: the program runs as nobody in root's directory.
  if (geteuid() != 0 || std::system("command -v setpriv >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "needs root and setpriv";
  TemporaryHostDirectory scratch;
  const std::string& dir = scratch.Root();
  chmod(dir.c_str(), 0755);
  RescueSession run(dir, "setpriv --reuid=65534 --regid=65534 --clear-groups ");
  run.OpenEditor();
  run.Type(kTyped, kTypedShown);
  run.Signal(SIGTERM);
  run.ExpectEnded("1");
  EXPECT_NE(run.tmux().JoinedScreen().find(
                "/PARCELTRON.SAV: the unsaved edit text could not be written (code 5)"),
            std::string::npos)
      << run.tmux().Screen();
  EXPECT_FALSE(Exists(dir + "/PARCELTRON.SAV"));
}

TEST(RescueTmuxTest, AFileSizeLimitLeavesNoEmptyFileAndAPartOneSaysSo) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  if (std::system("command -v prlimit >/dev/null 2>&1") != 0) GTEST_SKIP() << "needs prlimit";
  std::string line(70, 'x');
  std::string keys;
  std::string whole;  // what ^KS would write
  for (int i = 0; i < 20; ++i) {
    keys += line + "\r";
    whole += line + "\r\n";
  }
  whole += "\r\n\x1a";
  struct Case {
    int limit;
    std::string note;
  };
  for (const Case& c : {Case{0, "could not be written (code 160)"},
                        Case{1000, "is incomplete, 1000 of 1443 bytes (code 160)"}}) {
    SCOPED_TRACE(c.limit);
    TemporaryHostDirectory scratch;
    const std::string& dir = scratch.Root();
    RescueSession run(dir, "prlimit --fsize=" + std::to_string(c.limit) + " ");
    run.OpenEditor();
    run.Type(keys, "CURSOR AT LINE    21 COLUMN   1");
    run.Signal(SIGTERM);
    run.ExpectEnded("1");
    const std::string shown = run.tmux().JoinedScreen();
    EXPECT_NE(shown.find("parceltron: " + dir + "/PARCELTRON.SAV: the unsaved edit text " + c.note),
              std::string::npos)
        << run.tmux().Screen();
    if (c.limit == 0) {
      EXPECT_FALSE(Exists(dir + "/PARCELTRON.SAV"));
    } else {
      EXPECT_EQ(Contents(dir + "/PARCELTRON.SAV"), whole.substr(0, 1000));
    }
  }
}

void WriteScript(const std::string& path, const std::string& body) {
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  chmod(path.c_str(), 0755);
}

TEST(RescueTmuxTest, HangUpOrRequestToEndDuringTheShellEndsTheChildFirst) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    int sig;
    const char* child;
  };
  // CAT.COM ends at the hang-up; DEAF.COM ignores it and is killed.
  for (const Case c : {Case{SIGHUP, "CAT.COM"}, Case{SIGTERM, "DEAF.COM"}}) {
    SCOPED_TRACE(c.child);
    TemporaryHostDirectory scratch;
    const std::string& dir = scratch.Root();
    symlink("/bin/cat", (dir + "/CAT.COM").c_str());
    WriteScript(dir + "/DEAF.COM", "trap '' HUP\nexec cat");
    RescueSession run(dir);
    run.OpenEditor();
    run.Type(kTyped, kTypedShown);
    run.Type(KeyScript(Ctrl('Y'), "y"), "For command processor...");
    run.Type(std::string(c.child) + "\r", "Is this string correct");
    run.Type("\r", "Type EXIT to return");
    run.Type("typed to the child\r", "typed to the child\ntyped to the child");
    const pid_t program = run.ProgramPid();
    const std::vector<pid_t> children = ChildrenOf(program);
    ASSERT_EQ(children.size(), 1u);
    run.Signal(c.sig);
    ASSERT_TRUE(Eventually([&] { return Gone(program); }));
    EXPECT_TRUE(Gone(children.front())) << "the child outlived the program";
    run.ExpectEnded("1");
    EXPECT_EQ(Contents(dir + "/PARCELTRON.SAV"), kSavedText);
  }
}

// A job the child shell started has a process group of its own and is the
// terminal's foreground job (dash does not pass the hang-up on): it ends
// with the program all the same.
TEST(RescueTmuxTest, AJobStartedInsideTheShellEndsWithTheProgram) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  if (access("/bin/dash", X_OK) != 0) GTEST_SKIP() << "needs dash";
  for (const int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    TemporaryHostDirectory scratch;
    const std::string& dir = scratch.Root();
    RescueSession run(dir, "SHELL=/bin/dash ");
    run.OpenEditor();
    run.Type(kTyped, kTypedShown);
    run.Type(KeyScript(Ctrl('Y'), "y"), "For command processor...");
    run.Type("C:\\DOS\\COMMAND.COM\r", "Is this string correct");
    run.Type("\r", "Type EXIT to return");
    run.tmux().SendBytes("sleep 100\r");
    const pid_t program = run.ProgramPid();
    const std::vector<pid_t> shell = ChildrenOf(program);
    ASSERT_EQ(shell.size(), 1u);
    std::vector<pid_t> job;
    // A group of its own, which the shell gives it just after the fork.
    ASSERT_TRUE(Eventually([&] {
      return !(job = ChildrenOf(shell.front())).empty() &&
             getpgid(job.front()) != getpgid(shell.front()) &&
             TerminalForegroundOf(job.front()) == getpgid(job.front());
    }));
    run.Signal(sig);
    ASSERT_TRUE(Eventually([&] { return Gone(program); }));
    EXPECT_TRUE(Eventually([&] { return Gone(job.front()); })) << "the job outlived the program";
    run.ExpectEnded("1");
    EXPECT_EQ(Contents(dir + "/PARCELTRON.SAV"), kSavedText);
  }
}

// Sends the pages of ^Q^G to a print command that never reads them.
TEST(RescueTmuxTest, APrintCommandThatStopsReadingNeverHoldsTheEnd) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    int sig;
    const char* command;  // in the run's directory
    int records;          // 20 fill the pipe; 1 leaves the program waiting at the close
  };
  for (const Case c :
       {Case{SIGTERM, "SLEEPS", 20}, Case{SIGHUP, "DEAF", 20}, Case{SIGTERM, "SLEEPS", 1}}) {
    SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.records));
    TemporaryHostDirectory scratch;
    const std::string& dir = scratch.Root();
    WriteScript(dir + "/SLEEPS", "exec sleep 300");
    WriteScript(dir + "/DEAF", "trap '' TERM\nexec sleep 300");
    std::ofstream(dir + "/MAIL.TEM") << std::string(7 * 4698, '.');
    std::ofstream list(dir + "/LIST.ADR");
    for (int i = 0; i < c.records; ++i)
      list << "| X Y Z 10001 NY NEW_YORK 1_MAIN_ST SUITE_5 ~ DOE JOHN MR\r\n";
    list.close();
    RescueSession run(dir, "PARCELTRON_PRINT=" + dir + "/" + c.command + " ");
    run.OpenEditor();
    run.Type(kTyped, kTypedShown);
    run.tmux().SendBytes(KeyScript(Ctrl('Q'), Ctrl('G'), "yMAIL.TEM\r\rLIST.ADR\r\rPRN\r\r"));
    const pid_t program = run.ProgramPid();
    pid_t printer = -1;
    // Blocked: the pipe full, or all the pages in it.
    const size_t blocked = c.records == 1 ? 1 + 3 * 4698 : 60000;
    ASSERT_TRUE(Eventually([&] {
      const std::vector<pid_t> children = ChildrenOf(program);
      if (children.empty()) return false;
      printer = children.front();
      const int fd =
          open(("/proc/" + std::to_string(printer) + "/fd/0").c_str(), O_RDONLY | O_NONBLOCK);
      int queued = 0;
      if (fd >= 0) ioctl(fd, FIONREAD, &queued);
      if (fd >= 0) close(fd);
      return static_cast<size_t>(queued) >= blocked;
    })) << run.tmux().Screen();

    const auto start = std::chrono::steady_clock::now();
    run.Signal(c.sig);
    ASSERT_TRUE(Eventually([&] { return Gone(program); }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    run.ExpectEnded("1");
    EXPECT_EQ(Contents(dir + "/PARCELTRON.SAV"), kSavedText);
    // SIGTERM ends it at once, SIGKILL after two seconds.
    ASSERT_TRUE(Eventually([&] { return Gone(printer); }));
    if (std::string(c.command) == "SLEEPS")
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    else
      EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1900));
  }
}

}  // namespace
}  // namespace pt
