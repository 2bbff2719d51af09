// Standard error's lines: one line each, whatever the names in them hold,
// and held while the full screen is up.
#include <gtest/gtest.h>

#include <string>

#include "platform/error_line.h"
#include "platform/host/error_lines.h"
#include "support/standard_error_capture.h"

namespace pt {
namespace {

TEST(ErrorLineTest, ControlBytesAreShownEscapedAndTheLineEndsOnce) {
  struct Case {
    std::string words;
    std::string line;
  } cases[] = {
      {"X.TEM: No such file or directory (code 2)",
       "parceltron: X.TEM: No such file or directory (code 2)\n"},
      {"\x1b[31mRED\nX.TEM: cause (code 2)", "parceltron: \\033[31mRED\\nX.TEM: cause (code 2)\n"},
      {std::string("A\0B\r\t\x7f\x01", 7) + ": cause (code 3)",
       "parceltron: A\\000B\\r\\t\\177\\001: cause (code 3)\n"},
      // Letters beyond ASCII and a DOS path stay as they are.
      {"C:\\DIR\\N\xc3\xbc\xc3\xb1"
       "EZ.ADR: x (code 5)",
       "parceltron: C:\\DIR\\N\xc3\xbc\xc3\xb1"
       "EZ.ADR: x (code 5)\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorLineText(c.words), c.line);
}

TEST(ErrorLinesTest, HeldWhileTheScreenIsUpThenWrittenInOrder) {
  StandardErrorCapture capture;
  WriteErrorLineText(ErrorLineText("at once"));
  EXPECT_EQ(capture.Written(), "parceltron: at once\n");
  HoldErrorLines(true);
  WriteErrorLineText(ErrorLineText("first"));
  WriteErrorLineText(ErrorLineText("second"));
  EXPECT_EQ(capture.Written(), "parceltron: at once\n");
  HoldErrorLines(false);
  EXPECT_EQ(capture.Written(), "parceltron: at once\nparceltron: first\nparceltron: second\n");
  HoldErrorLines(false);  // nothing is written twice
  EXPECT_EQ(capture.Written(), "parceltron: at once\nparceltron: first\nparceltron: second\n");
}

}  // namespace
}  // namespace pt
