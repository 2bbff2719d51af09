// The full screen at the edges of what terminals offer: no alternate screen
// to leave, and windows smaller than the program's screen.
#include <gtest/gtest.h>

#include "e2e/tmux_support.h"
#include "support/run_binary.h"

namespace pt {
namespace {

TEST(TerminalEdgesTest, QuittingClearsTheScreenOnTerminalsWithoutAnAlternateScreen) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  for (const char* term : {"vt100", "linux", "ansi"}) {
    TmuxSession tmux(std::string("clear; TERM=") + term + " " + ProgramPath() + " /MENU");
    ASSERT_TRUE(tmux.WaitFor("PARCELTRON")) << term << tmux.Screen();
    tmux.SendBytes("Q");
    ASSERT_TRUE(tmux.WaitFor("Are you sure you want to quit (Y)es/(N)o?")) << term;
    tmux.SendBytes("Y");
    ASSERT_TRUE(tmux.WaitFor("EXITED:0")) << term << tmux.Screen();
    const std::string screen = tmux.Screen();
    EXPECT_EQ(screen.find("PARCELTRON"), std::string::npos) << term << screen;
    EXPECT_EQ(screen.find("Are you sure"), std::string::npos) << term << screen;
  }
}

TEST(TerminalEdgesTest, TheTooSmallNoticeIsWrappedToTheWindowAndTheProgramComesBack) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux(ProgramPath() + " /MENU");
  ASSERT_TRUE(tmux.WaitFor("PARCELTRON")) << tmux.Screen();
  tmux.Resize(20, 10);
  ASSERT_TRUE(tmux.WaitFor("the window larger.")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen(),
            "The terminal is 20\ncolumns by 10 rows.\nPARCELTRON needs at\nleast 80 columns by\n"
            "24 rows: please make\nthe window larger.\n\n\n\n\n");
  tmux.Resize(20, 5);
  ASSERT_TRUE(
      tmux.WaitFor("PARCELTRON needs at\nleast 80 columns by\n24 rows: please make\n"
                   "the window larger."))
      << tmux.Screen();
  tmux.Resize(80, 25);
  ASSERT_TRUE(tmux.WaitFor("PARCELTRON")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("needs at least"), std::string::npos);
}

}  // namespace
}  // namespace pt
