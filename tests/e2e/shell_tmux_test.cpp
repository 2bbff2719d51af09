// ^Y in a real terminal: the user's shell runs with the terminal, Ctrl-C
// reaches it and not the program, and after `exit` and a key the editor
// screen is back exactly as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/tmux_support.h"
#include "support/run_binary.h"

namespace pt {
namespace {

TEST(ShellTmuxTest, ShellRunsInTheTerminalAndTheEditorComesBackAsItWas) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux("env SHELL=/bin/sh PS1=SH% " + ProgramPath() + " /MENU", "/tmp");
  ASSERT_TRUE(tmux.WaitFor("MAIN MENU")) << tmux.Screen();
  tmux.SendBytes("E");
  ASSERT_TRUE(tmux.WaitFor("EDITOR IN INS MODE")) << tmux.Screen();
  tmux.SendBytes("first\rsecond line");
  ASSERT_TRUE(tmux.WaitFor("CURSOR AT LINE     2 COLUMN  12")) << tmux.Screen();
  const std::vector<std::string> before = tmux.Rows();
  const std::string cursor = tmux.Query("#{cursor_x},#{cursor_y}");

  tmux.SendBytes("\x19");  // ^Y
  ASSERT_TRUE(tmux.WaitFor("(Attempt) shell to operating system (Y)es/(N)o?")) << tmux.Screen();
  tmux.SendBytes("y");
  ASSERT_TRUE(tmux.WaitFor("For command processor...")) << tmux.Screen();
  tmux.SendBytes("C:\\DOS\\COMMAND.COM\r");
  ASSERT_TRUE(tmux.WaitFor("Is this string correct")) << tmux.Screen();
  tmux.SendBytes("\r");
  ASSERT_TRUE(tmux.WaitFor("SH%")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("Type EXIT to return to PARCELTRON 1.1"), std::string::npos);

  // Ctrl-C interrupts the shell's command, never the program.
  tmux.SendBytes("sleep 30\r");
  ASSERT_TRUE(Eventually([&] { return tmux.Query("#{pane_current_command}") == "sleep\n"; }))
      << tmux.Query("#{pane_current_command}");
  tmux.SendBytes("\x03");
  tmux.SendBytes("echo MARK$((40+2))\r");
  ASSERT_TRUE(tmux.WaitFor("MARK42")) << tmux.Screen();
  tmux.SendBytes("exit\r");
  ASSERT_TRUE(tmux.WaitFor("Press any key to return to PARCELTRON 1.1")) << tmux.Screen();
  tmux.SendBytes("k");
  ASSERT_TRUE(tmux.WaitFor("CURSOR AT LINE     2 COLUMN  12")) << tmux.Screen();
  EXPECT_EQ(tmux.Rows(), before);
  EXPECT_EQ(tmux.Query("#{cursor_x},#{cursor_y}"), cursor);

  // The editor goes on: typing lands on the screen, and a second ^Y does not
  // ask for the command processor again.
  tmux.SendBytes("!");
  ASSERT_TRUE(tmux.WaitFor("second line!")) << tmux.Screen();
  tmux.SendBytes("\x19y");
  ASSERT_TRUE(tmux.WaitFor("SH%")) << tmux.Screen();
  tmux.SendBytes("exit\r");
  ASSERT_TRUE(tmux.WaitFor("Press any key to return to PARCELTRON 1.1")) << tmux.Screen();
  tmux.SendBytes("k");
  ASSERT_TRUE(tmux.WaitFor("second line!")) << tmux.Screen();

  tmux.SendBytes("\x1by");
  ASSERT_TRUE(tmux.WaitFor("MAIN MENU")) << tmux.Screen();
  tmux.SendBytes("QY");
  ASSERT_TRUE(tmux.WaitFor("EXITED:0")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("MAIN MENU"), std::string::npos) << "the program's screen is gone";
}

// A run's own directory with CAT.COM (a link to cat) and HIDE.COM, which
// hides the cursor and ends.
class ChildDirectory {
 public:
  ChildDirectory() {
    char pattern[] = "/tmp/pt-shell-XXXXXX";
    if (mkdtemp(pattern) != nullptr) dir_ = pattern;
    symlink("/bin/cat", (dir_ + "/CAT.COM").c_str());
    std::ofstream(dir_ + "/HIDE.COM") << "#!/bin/sh\nprintf '\\033[?25l'\n";
    chmod((dir_ + "/HIDE.COM").c_str(), 0755);
  }
  // The program of a session just killed may still be writing its rescue
  // file here as it ends: the removal is tried again until it succeeds.
  ~ChildDirectory() {
    Eventually([&] {
      std::error_code error;
      std::filesystem::remove_all(dir_, error);
      return !error;
    });
  }
  const std::string& Path() const { return dir_; }

 private:
  std::string dir_;
};

std::string ProcessState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string pidText, name, state;
  in >> pidText >> name >> state;
  return state;
}

pid_t OnlyChild(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  pid_t child = -1;
  in >> child;
  return child;
}

// Until state (a /proc state letter) holds, up to about five seconds.
bool WaitForState(pid_t pid, const std::string& state) {
  return Eventually([&] { return ProcessState(pid) == state; });
}

// The editor, then ^Y running child with the terminal.
void RunChildFromEditor(TmuxSession& tmux, const std::string& child,
                        const std::string& shown = "Type EXIT to return") {
  ASSERT_TRUE(tmux.WaitFor("MAIN MENU")) << tmux.Screen();
  tmux.SendBytes("Eabc");
  ASSERT_TRUE(tmux.WaitFor("CURSOR AT LINE     1 COLUMN   4")) << tmux.Screen();
  tmux.SendBytes("\x19y");
  ASSERT_TRUE(tmux.WaitFor("For command processor...")) << tmux.Screen();
  tmux.SendBytes(child + "\r");
  ASSERT_TRUE(tmux.WaitFor("Is this string correct")) << tmux.Screen();
  tmux.SendBytes("\r");
  ASSERT_TRUE(tmux.WaitFor(shown)) << tmux.Screen();
}

void BackToTheEditor(TmuxSession& tmux) {
  ASSERT_TRUE(tmux.WaitFor("Press any key to return to PARCELTRON 1.1")) << tmux.Screen();
  tmux.SendBytes("k");
  ASSERT_TRUE(tmux.WaitFor("CURSOR AT LINE     1 COLUMN   4")) << tmux.Screen();
}

TEST(ShellTmuxTest, CtrlZStopsTheChildAndTheProgramAsOneJobAndFgRunsTheChildOn) {
  if (!HaveTmux() || std::system("command -v bash >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "needs tmux and bash";
  ChildDirectory dir;
  TmuxSession tmux("PS1=BASH% bash --norc --noprofile -i", dir.Path());
  ASSERT_TRUE(tmux.WaitFor("BASH%")) << tmux.Screen();
  tmux.SendBytes(ProgramPath() + " /MENU\r");
  RunChildFromEditor(tmux, "CAT.COM");
  const pid_t program = OnlyChild(OnlyChild(std::stoi(tmux.Query("#{pane_pid}"))));
  const pid_t child = OnlyChild(program);
  tmux.SendBytes("one\r");
  ASSERT_TRUE(tmux.WaitFor("one\none")) << tmux.Screen();

  tmux.SendBytes("\x1a");  // Ctrl-Z
  ASSERT_TRUE(tmux.WaitFor("Stopped")) << tmux.Screen();
  EXPECT_TRUE(WaitForState(program, "T"));
  EXPECT_EQ(ProcessState(child), "T");
  tmux.SendBytes("fg\r");
  ASSERT_TRUE(WaitForState(child, "S")) << tmux.Screen();
  tmux.SendBytes("two\r");
  ASSERT_TRUE(tmux.WaitFor("two\ntwo")) << tmux.Screen();  // cat's own modes: echoed, line by line

  tmux.SendBytes("\x04");  // Ctrl-D reaches cat
  BackToTheEditor(tmux);
  tmux.SendBytes("\x1byQY");
  ASSERT_TRUE(tmux.WaitFor("BASH%")) << tmux.Screen();
  tmux.SendBytes("echo MARK$((40+2))\r");
  ASSERT_TRUE(tmux.WaitFor("MARK42")) << tmux.Screen();
}

TEST(ShellTmuxTest, WithNoJobControlAboveCtrlZStopsNothingAndCtrlCReachesTheChild) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ChildDirectory dir;
  // The pane's shell runs the program without job control.
  TmuxSession tmux(ProgramPath() + " /MENU", dir.Path());
  RunChildFromEditor(tmux, "CAT.COM");
  const pid_t program = OnlyChild(std::stoi(tmux.Query("#{pane_pid}")));
  tmux.SendBytes("one\r");
  ASSERT_TRUE(tmux.WaitFor("one\none")) << tmux.Screen();
  tmux.SendBytes("\x1a");
  tmux.SendBytes("two\r");
  ASSERT_TRUE(tmux.WaitFor("two\ntwo")) << tmux.Screen();
  EXPECT_NE(ProcessState(program), "T");
  tmux.SendBytes("\x03");  // Ctrl-C ends cat, not the program
  BackToTheEditor(tmux);
}

TEST(ShellTmuxTest, ACursorHiddenByTheChildIsShownAgain) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ChildDirectory dir;
  TmuxSession tmux(ProgramPath() + " /MENU", dir.Path());
  RunChildFromEditor(tmux, "HIDE.COM", "Press any key to return to PARCELTRON 1.1");
  BackToTheEditor(tmux);
  EXPECT_EQ(tmux.Query("#{cursor_flag}"), "1\n");
}

}  // namespace
}  // namespace pt
