// Setting, moving and clearing the block markers, and the two block jumps.
#include "editor_fixture.h"
#include "platform/scan_codes.h"

namespace pt {
namespace {

struct MarkStep {
  int line;
  Byte key;  // ^B or ^K after ^K
};

struct MarkCase {
  const char* name;
  std::vector<MarkStep> steps;
  int begin, end;  // line numbers of the marked block
};

void PrintTo(const MarkCase& c, std::ostream* os) {
  *os << c.name << ":";
  for (const MarkStep& step : c.steps)
    *os << " line " << step.line << " ^K^" << char('@' + step.key) << ",";
  *os << " marked " << c.begin << "-" << c.end;
}

class BlockMarking : public EditorTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(BlockMarking, MarkersEndOnTheExpectedLinesInOrder) {
  SetText(NumberedLines(20));
  for (const MarkStep& step : GetParam().steps) {
    GoToLine(step.line);
    Block(step.key);
  }
  ASSERT_NE(e.text.BlockBegin().start, 0);
  ASSERT_NE(e.text.BlockEnd().start, 0);
  EXPECT_LE(e.text.BlockBegin().start, e.text.BlockEnd().start);
  EXPECT_EQ(e.text.LineAt(e.text.BlockBegin().start).str(), "L" + std::to_string(GetParam().begin));
  EXPECT_EQ(e.text.LineAt(e.text.BlockEnd().start).str(), "L" + std::to_string(GetParam().end));
  EXPECT_EQ(e.text.BlockBegin().lineNo, GetParam().begin);
  EXPECT_EQ(e.text.BlockEnd().lineNo, GetParam().end);
  EXPECT_EQ(StatusRow().substr(68),
            PaddedNumber(GetParam().begin, 5).str() + "-" + PaddedNumber(GetParam().end, 5).str());
  ExpectSound();
}

INSTANTIATE_TEST_SUITE_P(
    Orders, BlockMarking,
    ::testing::Values(MarkCase{"BeginThenEnd", {{3, Ctrl('B')}, {5, Ctrl('K')}}, 3, 5},
                      MarkCase{"EndAboveTheBeginSwapsThem", {{5, Ctrl('B')}, {3, Ctrl('K')}}, 3, 5},
                      MarkCase{"BeginBelowTheEndMakesTheOldEndTheBegin",
                               {{3, Ctrl('B')}, {5, Ctrl('K')}, {8, Ctrl('B')}},
                               5,
                               8},
                      MarkCase{"BeginBelowALoneEndMarker", {{4, Ctrl('K')}, {9, Ctrl('B')}}, 4, 9},
                      MarkCase{"EndAboveTheBlockMakesTheOldBeginTheEnd",
                               {{3, Ctrl('B')}, {5, Ctrl('K')}, {1, Ctrl('K')}},
                               1,
                               3},
                      MarkCase{"BeginInsideTheBlockMovesIt",
                               {{3, Ctrl('B')}, {7, Ctrl('K')}, {5, Ctrl('B')}},
                               5,
                               7},
                      MarkCase{"OneLineBlock", {{6, Ctrl('B')}, {6, Ctrl('K')}}, 6, 6}),
    [](const auto& info) { return std::string(info.param.name); });

using BlockMarkingTest = EditorTest;

TEST_F(BlockMarkingTest, UnmarkClearsBothMarkersAndTheStatusField) {
  SetText(NumberedLines(10));
  MarkBlock(2, 4);
  Block(Ctrl('U'));
  EXPECT_EQ(e.text.BlockBegin().start, 0);
  EXPECT_EQ(e.text.BlockEnd().start, 0);
  EXPECT_EQ(platform.Row(18).substr(68, 11), std::string(11, ' '));
  ExpectSound();
}

TEST_F(BlockMarkingTest, JumpsPutTheMarkerLineOnTheCursorRowUnderItsPredecessors) {
  SetText(NumberedLines(30));
  MarkBlock(3, 17);
  GoToLine(25);
  Quick(Ctrl('B'));
  EXPECT_EQ(e.text.Cursor().lineNo, 3);
  EXPECT_EQ(e.text.LineText(), "L3");
  EXPECT_EQ(CursorRowText(), "L3");
  EXPECT_EQ(platform.RowTrimmed(CursorRow), "L2");
  EXPECT_EQ(platform.RowTrimmed(2), "");  // nothing above line 1

  Quick(Ctrl('K'));
  EXPECT_EQ(e.text.Cursor().lineNo, 17);
  EXPECT_EQ(e.text.Cursor().start, e.text.BlockEnd().start);
  EXPECT_EQ(CursorRowText(), "L17");
  EXPECT_EQ(platform.RowTrimmed(2), "L4");
  EXPECT_EQ(e.CursorColumn, 1);
  EXPECT_EQ(platform.CursorRow(), kCursorScreenRow);
  EXPECT_EQ(platform.CursorColumn(), 1);
  ExpectSound();
}

TEST_F(BlockMarkingTest, JumpStoresTheEditedCursorLineFirst) {
  SetText(NumberedLines(10));
  MarkBlock(2, 3);
  GoToLine(8);
  e.text.SetLineText("L8 edited");
  e.text.SetLineChanged(true);
  Quick(Ctrl('B'));
  EXPECT_EQ(Lines()[7], "L8 edited");
  EXPECT_EQ(e.text.Cursor().lineNo, 2);
  ExpectSound();
}

TEST_F(BlockMarkingTest, JumpsWithOneMarkerDoNothingAndShowNothing) {
  SetText(NumberedLines(10));
  GoToLine(4);
  Block(Ctrl('B'));
  GoToLine(9);
  const std::string screen = platform.ScreenText();
  Quick(Ctrl('B'));
  Quick(Ctrl('K'));
  EXPECT_EQ(e.text.Cursor().lineNo, 9);
  EXPECT_EQ(platform.ScreenText(), screen);
  ExpectSound();
}

TEST_F(BlockMarkingTest, SecondKeyMustBeTheControlKeyAndExtendedKeysAreWaitedPast) {
  SetText(NumberedLines(10));
  GoToLine(4);
  Block("b");
  Block("B");
  EXPECT_EQ(e.text.BlockBegin().start, 0);
  platform.PushExtendedKey(scan::kUp);
  Block(Ctrl('B'));
  EXPECT_EQ(e.text.BlockBegin().start, e.text.Cursor().start);
  ExpectSound();
}

}  // namespace
}  // namespace pt
