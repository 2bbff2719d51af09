// The edit text is not lost when the terminal goes away in a real terminal:
// a hang-up, a request to end and the pane closed each leave it in
// PARCELTRON.SAV, and the terminal is given back as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "e2e/tmux_support.h"
#include "support/key_script.h"
#include "platform/dos_test_support.h"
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
  void Signal(int sig) {
    const std::string shell = tmux_.Query("#{pane_pid}");
    const std::string pid =
        Contents("/proc/" + std::to_string(std::stoi(shell)) + "/task/" +
                 std::to_string(std::stoi(shell)) + "/children");
    ASSERT_FALSE(pid.empty());
    kill(std::stoi(pid), sig);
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
    EXPECT_NE(run.tmux().Screen().find("PARCELTRON: the unsaved edit text is in " + saved),
              std::string::npos)
        << run.tmux().Screen();
    EXPECT_EQ(Contents(saved), kSavedText);
    if (c.nameTaken) {
      EXPECT_EQ(Contents(dir + "/PARCELTRON.SAV"), "kept");
    }
  }
}

TEST(RescueTmuxTest, ClosingThePaneLeavesTheText) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  // With the hang-up ignored, the input's failure alone tells.
  for (const std::string prefix : {"", "trap '' HUP; "}) {
    SCOPED_TRACE(prefix);
    TemporaryHostDirectory scratch;
    const std::string& dir = scratch.Root();
    RescueSession run(dir, prefix);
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
  EXPECT_NE(run.tmux().Screen().find(
                "PARCELTRON: DOS error 5: the unsaved edit text could not be written to"),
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
  for (const Case& c : {Case{0, "the unsaved edit text could not be written to "},
                        Case{1000, "the unsaved edit text is incomplete (1000 of 1443 bytes) in "}}) {
    SCOPED_TRACE(c.limit);
    TemporaryHostDirectory scratch;
    const std::string& dir = scratch.Root();
    RescueSession run(dir, "prlimit --fsize=" + std::to_string(c.limit) + " ");
    run.OpenEditor();
    run.Type(keys, "CURSOR AT LINE    21 COLUMN   1");
    run.Signal(SIGTERM);
    run.ExpectEnded("1");
    std::string shown = run.tmux().Screen();  // the note's lines joined where they wrap
    std::erase(shown, '\n');
    EXPECT_NE(shown.find("PARCELTRON: DOS error 160: " + c.note + dir + "/PARCELTRON.SAV"),
              std::string::npos)
        << run.tmux().Screen();
    if (c.limit == 0) {
      EXPECT_FALSE(Exists(dir + "/PARCELTRON.SAV"));
    } else {
      EXPECT_EQ(Contents(dir + "/PARCELTRON.SAV"), whole.substr(0, 1000));
    }
  }
}

TEST(RescueTmuxTest, RequestToEndDuringTheShellLeavesTheTextAndTheShellItsTerminal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TemporaryHostDirectory scratch;
  const std::string& dir = scratch.Root();
  RescueSession run(dir, "SHELL=/bin/sh PS1=SH% ");
  run.OpenEditor();
  run.Type(kTyped, kTypedShown);
  run.Type(KeyScript(Ctrl('Y'), "y"), "For command processor...");
  run.Type("C:\\DOS\\COMMAND.COM\r", "Is this string correct");
  run.Type("\r", "SH%");
  run.Signal(SIGTERM);
  ASSERT_TRUE(WaitForFile(dir + "/PARCELTRON.SAV"));
  run.Type("echo MARK$((40+2))\r", "MARK42");
  run.Type("exit\r", "EXITED:1");
  EXPECT_EQ(Contents(dir + "/PARCELTRON.SAV"), kSavedText);
}

}  // namespace
}  // namespace pt
