// Line delete and insert, go to a line number, the address of the cursor
// line, and the second key of ^Q.
#include "editor_fixture.h"
#include "platform/scan_codes.h"

namespace pt {
namespace {

using QuickLineTest = EditorTest;

const std::string kDeleteLine = KeyScript(Ctrl('D'));
const std::string kInsertLine = KeyScript(Ctrl('I'));
const std::string kGoToLine = KeyScript(Ctrl('P'));
const std::string kShowAddress = KeyScript(Ctrl('R'));

TEST_F(QuickLineTest, DeleteLineMovesTheNextLineUpAndDropsPendingChanges) {
  SetText(NumberedLines(4));
  MarkBlock(3, 4);
  GoToLine(2);
  e.text.SetLineText("L2 edited");
  e.text.SetLineChanged(true);
  e.CursorColumn = 5;
  Quick(kDeleteLine);
  EXPECT_EQ(Lines(), (Lines_{"L1", "L3", "L4"}));
  EXPECT_EQ(e.text.LineText(), "L3");
  EXPECT_EQ(e.text.Cursor().lineNo, 2);
  EXPECT_EQ(e.CursorColumn, 1);
  EXPECT_EQ(e.text.BlockBegin().lineNo, 2);  // the markers follow the text
  EXPECT_EQ(CursorRowText(), "L3");
  EXPECT_EQ(platform.CursorColumn(), 1);
  ExpectSound();
}

TEST_F(QuickLineTest, DeleteOnTheLastOrOnlyLineLeavesItEmpty) {
  for (int lines : {1, 3}) {
    SetText(NumberedLines(lines));
    GoToLine(lines);
    Quick(kDeleteLine);
    Lines_ expected = NumberedLines(lines - 1);
    expected.push_back("");
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(e.text.Cursor().lineNo, lines);
    EXPECT_EQ(e.text.End(), e.text.Cursor().start + 2);
    ExpectSound();
  }
}

TEST_F(QuickLineTest, InsertLinePutsTheCursorOnANewEmptyLineBelow) {
  SetText(NumberedLines(20));
  MarkBlock(16, 17);
  GoToLine(15);
  e.text.SetLineText("L15  ");  // typed trailing spaces are kept by this command
  e.text.SetLineChanged(true);
  Quick(kInsertLine);
  Lines_ expected = NumberedLines(20);
  expected[14] = "L15  ";
  expected.insert(expected.begin() + 15, "");
  EXPECT_EQ(Lines(), expected);
  EXPECT_EQ(e.text.Cursor().lineNo, 16);
  EXPECT_EQ(e.text.LineText(), "");
  EXPECT_EQ(e.text.LineAt(e.text.Top()), "L3");
  EXPECT_EQ(e.text.BlockBegin().lineNo, 17);
  EXPECT_EQ(e.text.BlockEnd().lineNo, 18);
  EXPECT_EQ(e.text.LineAt(e.text.BlockBegin().start), "L16");
  EXPECT_EQ(CursorRowText(), "");
  EXPECT_EQ(platform.RowTrimmed(CursorRow), "L15");
  EXPECT_EQ(platform.RowTrimmed(2), "L3");
  ExpectSound();
}

TEST_F(QuickLineTest, InsertLineRefusals) {
  SetTextLeavingFree({"a", "b"}, 1);
  EXPECT_TRUE(ShowsMessage(ShownWhenWaiting([&] { Quick(kInsertLine); }),
                           "NOT ENOUGH ROOM TO INSERT A BLANK LINE BELOW CURRENT LINE"));
  EXPECT_EQ(FreeBytes(), 1);

  for (int cursor : {2, 3, 4}) {
    SetText(NumberedLines(5));
    MarkBlock(2, 4);
    GoToLine(cursor);
    EXPECT_TRUE(ShowsMessage(ShownWhenWaiting([&] { Quick(kInsertLine); }),
                             "NO LINE INSERTING ALLOWED IF CURSOR IN MARKED BLOCK"));
    EXPECT_EQ(Lines(), NumberedLines(5));
  }

  // With only one marker set the cursor line may grow.
  SetText(NumberedLines(5));
  GoToLine(3);
  Block(Ctrl('B'));
  Quick(kInsertLine);
  EXPECT_EQ(Lines().size(), 6u);
}

TEST_F(QuickLineTest, InsertLineWhoseCommitFailsKeepsTheCursorLine) {
  SetTextLeavingFree({"a", "b"}, 4);
  e.text.SetLineText("abcd");
  e.text.SetLineChanged(true);
  Quick(std::string(kInsertLine) + "k");
  EXPECT_EQ(e.text.LineText(), "abcd");
  EXPECT_EQ(e.text.Cursor().lineNo, 1);
  EXPECT_EQ(Lines()[0], "a");
  ExpectSound();
}

struct GoToCase {
  const char* name;
  std::string entries;  // each confirmed with Enter Enter
  int line;
};

void PrintTo(const GoToCase& c, std::ostream* os) {
  *os << c.name << ": entries " << ::testing::PrintToString(c.entries) << ", line " << c.line;
}

class GoToLine_ : public EditorTest, public ::testing::WithParamInterface<GoToCase> {};

TEST_P(GoToLine_, EndsOnTheLineNumberOrTheLastLine) {
  SetText(NumberedLines(40));
  GoToLine(30);
  Quick(std::string(kGoToLine) + GetParam().entries);
  const int line = GetParam().line;
  EXPECT_EQ(e.text.Cursor().lineNo, line);
  EXPECT_EQ(e.text.LineText().str(), "L" + std::to_string(line));
  EXPECT_EQ(CursorRowText(), "L" + std::to_string(line));
  EXPECT_EQ(platform.RowTrimmed(2), line > 13 ? "L" + std::to_string(line - 13) : "");
  EXPECT_EQ(MessageRow(), HelpLineText);
  EXPECT_EQ(platform.CursorRow(), kCursorScreenRow);
  EXPECT_EQ(platform.CursorColumn(), 1);
  ExpectSound();
}

INSTANTIATE_TEST_SUITE_P(Entries, GoToLine_,
                         ::testing::Values(GoToCase{"CountsFromLineOne", "5\r\r", 5},
                                           GoToCase{"FarDown", "27\r\r", 27},
                                           GoToCase{"BeyondTheLastLine", "99999\r\r", 40},
                                           GoToCase{"LeadingZeros", "00017\r\r", 17},
                                           GoToCase{"ZeroIsAskedAgain", "0\r\r3\r\r", 3},
                                           GoToCase{"EmptyIsAskedAgain", "\r\r2\r\r", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A selected record: marker, space, fields 1 to 12.
const char* kRecord = "| X Y Z 10001 NY NEW_YORK 1_MAIN_ST SUITE_5 ! DOE JOHN MR";

TEST_F(QuickLineTest, ShowAddressWritesTheAddressBlockAboveTheHelpLine) {
  SetText({"first", kRecord});
  GoToLine(2);
  Quick(kShowAddress);
  EXPECT_EQ(MessageText(),
            "AUTHOR SUBMISSIONS & UPDATES\n"
            "MR JOHN DOE\n"
            "SUITE 5\n"
            "1 MAIN ST\n"
            "NEW YORK  NY 10001 USA\n" +
                std::string(HelpLineText) + "\n");
  EXPECT_EQ(platform.CursorRow(), kCursorScreenRow);
  ExpectSound();
}

TEST_F(QuickLineTest, ShowAddressOfAnUnselectedRecordAndOfAnEmptyLine) {
  std::string unselected = kRecord;
  unselected[0] = ' ';
  SetText({unselected, ""});
  Quick(kShowAddress);
  EXPECT_EQ(MessageRow(2), "MR JOHN DOE");

  GoToLine(2);
  Quick(kShowAddress);
  EXPECT_EQ(MessageText(), std::string(HelpLineText) + "\n\n\n\n\n\n");
  ExpectSound();
}

TEST_F(QuickLineTest, ShowAddressStoresTheEditedLineFirst) {
  SetText({"x"});
  e.text.SetLineText("* A B C 12345 NY CITY ~ ~ ANN");
  e.text.SetLineChanged(true);
  Quick(kShowAddress);
  EXPECT_EQ(Lines()[0], "* A B C 12345 NY CITY ~ ~ ANN");
  EXPECT_EQ(MessageRow(1), "ANN");
  EXPECT_EQ(MessageRow(2), "CITY  NY 12345 USA");
}

TEST_F(QuickLineTest, SecondKeyMustBeAControlKeyOfTheTable) {
  SetText(NumberedLines(3));
  GoToLine(2);
  for (const std::string& keys :
       {std::string("d"), std::string("D"), KeyScript(Ctrl('E')), KeyScript(kEsc)})
    Quick(keys);
  platform.PushExtendedKey(scan::kDelete);  // waited past
  Quick(kDeleteLine);
  EXPECT_EQ(Lines(), (Lines_{"L1", "L3"}));
  ExpectSound();
}

}  // namespace
}  // namespace pt
