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
