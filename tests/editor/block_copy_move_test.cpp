// Copy, move and delete of the marked block.
#include "editor_fixture.h"

namespace pt {
namespace {

const std::string kCopy = KeyScript(Ctrl('C'));
const std::string kMove = KeyScript(Ctrl('V'));
const std::string kDelete = KeyScript(Ctrl('Y'));

using BlockCopyTest = EditorTest;

struct CopyCase {
  const char* name;
  int first, last, cursor;
  Lines_ expected;
  int newFirst, newLast;
};

void PrintTo(const CopyCase& c, std::ostream* os) {
  *os << c.name << ": block " << c.first << "-" << c.last << ", cursor on " << c.cursor
      << ", expected " << ::testing::PrintToString(c.expected) << " marked " << c.newFirst << "-"
      << c.newLast;
}

class BlockCopy : public EditorTest, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(BlockCopy, CopyGoesInAtTheCursorLineAndIsMarked) {
  const CopyCase& c = GetParam();
  SetText(NumberedLines(6));
  MarkBlock(c.first, c.last);
  GoToLine(c.cursor);
  Block(kCopy);
  EXPECT_EQ(Lines(), c.expected);
  EXPECT_EQ(e.text.BlockBegin().lineNo, c.newFirst);
  EXPECT_EQ(e.text.BlockEnd().lineNo, c.newLast);
  EXPECT_EQ(e.text.BlockBegin().start, e.text.Cursor().start);
  EXPECT_EQ(e.text.LineAt(e.text.BlockEnd().start).str(), c.expected[c.newLast - 1]);
  // The cursor stays at its line start, which now holds the copy's first line.
  EXPECT_EQ(e.text.Cursor().lineNo, c.cursor);
  EXPECT_EQ(e.text.LineText().str(), c.expected[c.cursor - 1]);
  EXPECT_EQ(CursorRowText(), c.expected[c.cursor - 1]);
  EXPECT_EQ(MessageRow(), HelpLineText);
  ExpectSound();
}

INSTANTIATE_TEST_SUITE_P(
    Places, BlockCopy,
    ::testing::Values(
        CopyCase{"OnTheBlocksFirstLine",
                 3,
                 4,
                 3,
                 {"L1", "L2", "L3", "L4", "L3", "L4", "L5", "L6"},
                 3,
                 4},
        CopyCase{"BelowTheBlock", 2, 3, 6, {"L1", "L2", "L3", "L4", "L5", "L2", "L3", "L6"}, 6, 7},
        CopyCase{"AboveTheBlock", 4, 5, 1, {"L4", "L5", "L1", "L2", "L3", "L4", "L5", "L6"}, 1, 2},
        CopyCase{"TheLastLine", 1, 1, 6, {"L1", "L2", "L3", "L4", "L5", "L1", "L6"}, 6, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlockCopyTest, RefusalsLeaveTextMarkersAndCursorAsTheyWere) {
  struct Refusal {
    int first, last, cursor;
    const char* message;
  };
  for (const Refusal& r :
       {Refusal{2, 4, 4, "CURSOR IN MARKED BLOCK"}, Refusal{2, 4, 3, "CURSOR IN MARKED BLOCK"},
        Refusal{0, 0, 3, "BLOCK NOT MARKED"}}) {
    SetText(NumberedLines(6));
    if (r.first) MarkBlock(r.first, r.last);
    GoToLine(r.cursor);
    const std::string before = TextBytes();
    const uint16_t begin = e.text.BlockBegin().start, end = e.text.BlockEnd().start;
    EXPECT_TRUE(ShowsMessage(ShownWhenWaiting([&] { Block(kCopy); }), r.message));
    EXPECT_EQ(TextBytes(), before);
    EXPECT_EQ(e.text.BlockBegin().start, begin);
    EXPECT_EQ(e.text.BlockEnd().start, end);
    EXPECT_EQ(e.text.Cursor().lineNo, r.cursor);
  }
}

TEST_F(BlockCopyTest, HalfMarkedBlockIsNotMarked) {
  SetText(NumberedLines(6));
  GoToLine(2);
  Block(Ctrl('B'));
  GoToLine(5);
  EXPECT_TRUE(ShowsMessage(ShownWhenWaiting([&] { Block(kCopy); }), "BLOCK NOT MARKED"));
}

TEST_F(BlockCopyTest, BlockAsLargeAsTheFreeBytesIsCopiedOneByteMoreIsRefused) {
  const std::string line(100, 'x');  // 102 bytes with its line end
  SetTextLeavingFree({line, "next"}, 102);
  MarkBlock(1, 1);
  GoToLine(2);
  Block(kCopy);
  EXPECT_EQ(FreeBytes(), 0);
  EXPECT_EQ(Lines()[1], line);
  EXPECT_EQ(Lines()[2], "next");
  ExpectSound();

  SetTextLeavingFree({line, "next"}, 101);
  MarkBlock(1, 1);
  GoToLine(2);
  EXPECT_TRUE(
      ShowsMessage(ShownWhenWaiting([&] { Block(kCopy); }), "INSUFFICIENT ROOM TO COPY BLOCK"));
  EXPECT_EQ(FreeBytes(), 101);
}

struct MoveCase {
  const char* name;
  int first, last, cursor;
  Lines_ expected;
  int cursorAfter, newFirst, newLast;
};

void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.name << ": block " << c.first << "-" << c.last << ", cursor on " << c.cursor
      << ", expected " << ::testing::PrintToString(c.expected) << " with the cursor on "
      << c.cursorAfter << ", marked " << c.newFirst << "-" << c.newLast;
}

class BlockMove : public EditorTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(BlockMove, BlockLandsAtTheCursorAndStaysMarked) {
  const MoveCase& c = GetParam();
  SetText(NumberedLines(8));
  MarkBlock(c.first, c.last);
  GoToLine(c.cursor);
  const int freeBefore = FreeBytes();
  Block(kMove);
  EXPECT_EQ(Lines(), c.expected);
  EXPECT_EQ(FreeBytes(), freeBefore);
  EXPECT_EQ(e.text.Cursor().lineNo, c.cursorAfter);
  EXPECT_EQ(e.text.Cursor().start, e.text.BlockBegin().start);
  EXPECT_EQ(e.text.BlockBegin().lineNo, c.newFirst);
  EXPECT_EQ(e.text.BlockEnd().lineNo, c.newLast);
  EXPECT_EQ(e.text.LineAt(e.text.BlockBegin().start).str(), c.expected[c.newFirst - 1]);
  EXPECT_EQ(e.text.LineAt(e.text.BlockEnd().start).str(), c.expected[c.newLast - 1]);
  EXPECT_EQ(e.text.LineText().str(), c.expected[c.cursorAfter - 1]);
  EXPECT_EQ(e.CursorColumn, 1);
  // The window is redrawn with the cursor line under its predecessors.
  EXPECT_EQ(CursorRowText(), c.expected[c.cursorAfter - 1]);
  if (c.cursorAfter > 1) {
    EXPECT_EQ(platform.RowTrimmed(CursorRow), c.expected[c.cursorAfter - 2]);
  }
  ExpectSound();
}

INSTANTIATE_TEST_SUITE_P(
    Orders, BlockMove,
    ::testing::Values(MoveCase{"BlockAboveTheCursor",
                               2,
                               3,
                               6,
                               {"L1", "L4", "L5", "L6", "L2", "L3", "L7", "L8"},
                               5,
                               5,
                               6},
                      MoveCase{"BlockBelowTheCursor",
                               6,
                               7,
                               3,
                               {"L1", "L2", "L6", "L7", "L3", "L4", "L5", "L8"},
                               3,
                               3,
                               4},
                      MoveCase{"LastLinesToTheTop",
                               7,
                               8,
                               1,
                               {"L7", "L8", "L1", "L2", "L3", "L4", "L5", "L6"},
                               1,
                               1,
                               2},
                      MoveCase{"FirstLinesBehindTheLastLine",
                               1,
                               2,
                               8,
                               {"L3", "L4", "L5", "L6", "L7", "L8", "L1", "L2"},
                               7,
                               7,
                               8}),
    [](const auto& info) { return std::string(info.param.name); });

using BlockMoveTest = EditorTest;

TEST_F(BlockMoveTest, CursorOnAnyBlockLineIsRefused) {
  for (int cursor : {3, 4, 5}) {
    SetText(NumberedLines(8));
    MarkBlock(3, 5);
    GoToLine(cursor);
    const std::string before = TextBytes();
    EXPECT_TRUE(ShowsMessage(ShownWhenWaiting([&] { Block(kMove); }), "CURSOR IN MARKED BLOCK"));
    EXPECT_EQ(TextBytes(), before);
  }
}

TEST_F(BlockMoveTest, WithoutScratchMemoryTheMoveIsRefusedAndNothingMoves) {
  SetText(NumberedLines(8));
  MarkBlock(2, 3);
  GoToLine(6);
  p.Memory.SetCapacity(10);
  const std::string before = TextBytes();
  EXPECT_TRUE(
      ShowsMessage(ShownWhenWaiting([&] { Block(kMove); }), "NOT ENOUGH MEMORY TO MOVE BLOCK"));
  EXPECT_EQ(TextBytes(), before);
  EXPECT_EQ(e.text.Cursor().lineNo, 6);
  EXPECT_EQ(p.Memory.Free(), 10u);
}

using BlockDeleteTest = EditorTest;

TEST_F(BlockDeleteTest, CursorEndsOnTheLineAfterTheBlockWithTheBlocksNumber) {
  SetText(NumberedLines(8));
  MarkBlock(3, 5);
  GoToLine(7);
  Block(std::string(kDelete) + "y");
  EXPECT_EQ(Lines(), (Lines_{"L1", "L2", "L6", "L7", "L8"}));
  EXPECT_EQ(e.text.Cursor().lineNo, 3);
  EXPECT_EQ(e.text.LineText(), "L6");
  EXPECT_EQ(e.text.BlockBegin().start, 0);
  EXPECT_EQ(e.text.BlockEnd().start, 0);
  EXPECT_EQ(CursorRowText(), "L6");
  EXPECT_EQ(platform.RowTrimmed(CursorRow), "L2");
  EXPECT_EQ(MessageRow(), HelpLineText);
  ExpectSound();
}

TEST_F(BlockDeleteTest, BlockReachingTheEndLeavesAnEmptyLastLine) {
  SetText(NumberedLines(5));
  MarkBlock(4, 5);
  GoToLine(1);
  Block(std::string(kDelete) + "Y");
  EXPECT_EQ(Lines(), (Lines_{"L1", "L2", "L3", ""}));
  EXPECT_EQ(e.text.Cursor().lineNo, 4);
  EXPECT_EQ(e.text.LineText(), "");
  ExpectSound();
}

TEST_F(BlockDeleteTest, WholeTextLeavesTheEmptyText) {
  SetText(NumberedLines(5));
  MarkBlock(1, 5);
  Block(std::string(kDelete) + "y");
  EXPECT_EQ(e.text.End(), 3);
  EXPECT_EQ(Lines(), (Lines_{""}));
  EXPECT_EQ(e.text.Cursor().lineNo, 1);
  ExpectSound();
}

TEST_F(BlockDeleteTest, AnsweredNoOrHalfMarkedChangesNothing) {
  SetText(NumberedLines(5));
  MarkBlock(2, 3);
  Block(std::string(kDelete) + "n");
  EXPECT_EQ(Lines(), NumberedLines(5));
  EXPECT_NE(e.text.BlockBegin().start, 0);
  EXPECT_EQ(MessageRow(), HelpLineText);

  e.text.SetBlockEnd({0, e.text.BlockEnd().lineNo});
  EXPECT_TRUE(ShowsMessage(ShownWhenWaiting([&] { Block(std::string(kDelete) + "y"); }),
                           "BLOCK NOT MARKED"));
  EXPECT_EQ(Lines(), NumberedLines(5));
}

}  // namespace
}  // namespace pt
