// ^Y in a real terminal: the user's shell runs with the terminal, Ctrl-C
// reaches it and not the program, and after `exit` and a key the editor
// screen is back exactly as it was.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace pt
