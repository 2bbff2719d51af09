/*
 * Runs the built program in a tmux pane and checks the terminal it leaves behind: the normal
 * screen, a visible cursor and the earlier text. The program draws on its own time, so each key,
 * signal or state query follows a wait for text that proves the program has got that far. The
 * flags count as final only once EXITED: and the status are on the screen.
 */
#include <gtest/gtest.h>

#include "e2e/tmux_support.h"
#include "support/run_binary.h"

namespace pt {
namespace {

TEST(FullScreenTest, MenuIsDrawnAndQuitRestoresTheTerminal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux("clear; echo BEFORE; " + ProgramPath() + " /MENU");
  ASSERT_TRUE(tmux.WaitFor("PARCELTRON")) << tmux.Screen();
  EXPECT_EQ(tmux.Query("#{alternate_on}"), "1\n");
  tmux.SendBytes("Q");
  ASSERT_TRUE(tmux.WaitFor("Are you sure you want to quit (Y)es/(N)o?")) << tmux.Screen();
  tmux.SendBytes("Y");
  ASSERT_TRUE(tmux.WaitFor("EXITED:0")) << tmux.Screen();
  // Back on the normal screen, with what was there before the program.
  EXPECT_EQ(tmux.Query("#{alternate_on}"), "0\n");
  EXPECT_NE(tmux.Screen().find("BEFORE"), std::string::npos);
  EXPECT_EQ(tmux.Query("#{cursor_flag}"), "1\n");
}

}  // namespace
}  // namespace pt

namespace pt {
namespace {

// The pid of the program: the child of the pane's shell.
std::string ProgramPid(TmuxSession& tmux) {
  const std::string shell = tmux.Query("#{pane_pid}");
  // tmux ends its answer with a newline, which would cut the command in two, so it is dropped
  // first. The result is empty when the shell has no such child, and the caller asserts on that.
  return Shell("pgrep -P " + shell.substr(0, shell.find('\n')) + " parceltron | tr -d '\\n'");
}

TEST(FullScreenTest, TerminalIsRestoredWhenTheProgramIsKilled) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  // A shell reports death by a signal as 128 plus its number: 15 gives 143, 1 gives 129 and 11
  // gives 139.
  struct Case {
    const char* signal;
    int status;
  } cases[] = {{"TERM", 143}, {"HUP", 129}, {"SEGV", 139}};
  for (const Case& c : cases) {
    TmuxSession tmux("clear; echo BEFORE; " + ProgramPath() + " /MENU");
    ASSERT_TRUE(tmux.WaitFor("PARCELTRON")) << tmux.Screen();
    const std::string pid = ProgramPid(tmux);
    ASSERT_FALSE(pid.empty());
    Shell("kill -" + std::string(c.signal) + " " + pid);
    ASSERT_TRUE(tmux.WaitFor("EXITED:" + std::to_string(c.status))) << c.signal << tmux.Screen();
    EXPECT_EQ(tmux.Query("#{alternate_on}"), "0\n") << c.signal;
    EXPECT_EQ(tmux.Query("#{cursor_flag}"), "1\n") << c.signal;
    EXPECT_NE(tmux.Screen().find("BEFORE"), std::string::npos) << c.signal;
  }
}

TEST(FullScreenTest, UnattendedErrorEndsWithCodeOneAfterAKey) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux(ProgramPath() + " SAME SAME OTHER");
  ASSERT_TRUE(tmux.WaitFor("ALL THREE FILENAMES SPECIFIED MUST BE DIFFERENT FROM EACH OTHER"))
      << tmux.Screen();
  tmux.SendBytes(" ");
  ASSERT_TRUE(tmux.WaitFor("EXITED:1")) << tmux.Screen();
  EXPECT_EQ(tmux.Query("#{alternate_on}"), "0\n");
}

}  // namespace
}  // namespace pt
