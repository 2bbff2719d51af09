// Standard error's lines: one line each, whatever the names in them hold,
// and held while the full screen is up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/error_line.h"
#include "platform/host/error_lines.h"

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

// Standard error redirected to a file for the test's length.
class StandardErrorCapture {
 public:
  StandardErrorCapture() {
    std::fflush(stderr);
    file_ = std::tmpfile();
    saved_ = dup(STDERR_FILENO);
    dup2(fileno(file_), STDERR_FILENO);
  }
  ~StandardErrorCapture() {
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    std::fclose(file_);
  }
  std::string Written() {
    std::string all;
    char buffer[256];
    for (ssize_t n, at = 0; (n = pread(fileno(file_), buffer, sizeof buffer, at)) > 0; at += n)
      all.append(buffer, static_cast<size_t>(n));
    return all;
  }

 private:
  std::FILE* file_ = nullptr;
  int saved_ = -1;
};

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
