#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/too_small_notice.h"

namespace pt {
namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : " ") + line;
  return text;
}

TEST(TooSmallNotice, FitsEveryTerminalFrom20By5AndAlwaysNamesTheSizeNeeded) {
  for (int columns = 20; columns < 100; ++columns)
    for (int rows = 5; rows < 30; ++rows) {
      const std::vector<std::string> lines = TooSmallNotice(columns, rows);
      EXPECT_LE(static_cast<int>(lines.size()), rows) << columns << " x " << rows;
      for (const std::string& line : lines)
        EXPECT_LE(static_cast<int>(line.size()), columns) << columns << " x " << rows;
      EXPECT_NE(
          Joined(lines).find("PARCELTRON needs at least 80 columns by 24 rows: please make the "
                             "window larger."),
          std::string::npos)
          << columns << " x " << rows;
    }
}

TEST(TooSmallNotice, BreaksBetweenWordsAndNamesTheTerminalsSizeWhereThereIsRoom) {
  EXPECT_EQ(TooSmallNotice(20, 10),
            (std::vector<std::string>{"The terminal is 20", "columns by 10 rows.",
                                      "PARCELTRON needs at", "least 80 columns by",
                                      "24 rows: please make", "the window larger."}));
  EXPECT_EQ(TooSmallNotice(20, 5),
            (std::vector<std::string>{"PARCELTRON needs at", "least 80 columns by",
                                      "24 rows: please make", "the window larger."}));
  EXPECT_EQ(
      TooSmallNotice(79, 24),
      (std::vector<std::string>{"The terminal is 79 columns by 24 rows.",
                                "PARCELTRON needs at least 80 columns by 24 rows: please make "
                                "the window larger."}));
}

}  // namespace
}  // namespace pt
