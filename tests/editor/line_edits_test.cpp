// Deleting, joining and splitting lines.
#include "editor_fixture.h"

namespace pt {
namespace {

using LineEditsTest = EditorTest;

TEST_F(LineEditsTest, CtrlGDeletesUnderTheCursorAndJoinsTheNextLineAtTheEnd) {
  SetText({"abc", "def", "ghi"});
  Press(Ctrl('D'), Ctrl('G'));  // delete the b
  EXPECT_EQ(e.text.LineText(), "ac");
  EXPECT_EQ(Row(15), "ac");
  Press(Ctrl('Z'), Ctrl('G'));  // at the end: join
  EXPECT_EQ(Lines(), (std::vector<std::string>{"acdef", "ghi"}));
  EXPECT_EQ(e.CursorColumn, 3);
  EXPECT_EQ(CursorScreenColumn(), 3) << "on the first character from the next line";
  EXPECT_EQ(Row(15), "acdef");
}

TEST_F(LineEditsTest, CtrlGAfterTheEndOfTheLastLineOrInOverwriteModeChangesNothing) {
  SetText({"abc", "def"});
  Press(Ctrl('X'), Ctrl('Z'), Ctrl('G'));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abc", "def"}));
  Press(Ctrl('E'), Ctrl('Z'), Ctrl('B'), Ctrl('G'));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abc", "def"}));
}

TEST_F(LineEditsTest, BackspaceAtColumnOneJoinsWithThePreviousLine) {
  SetText({"abc", "def", "ghi"});
  Press(Ctrl('X'), kBs);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abcdef", "ghi"}));
  EXPECT_EQ(e.text.Cursor().lineNo, 1);
  EXPECT_EQ(e.CursorColumn, 4);
  EXPECT_EQ(CursorScreenColumn(), 4);
  EXPECT_EQ(Row(15), "abcdef");
  EXPECT_EQ(Row(14), "");
  Press(Ctrl('W'), kBs);  // at column 1 of line 1: nothing more
  EXPECT_EQ(e.text.LineText(), "abcdef");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abcdef", "ghi"}));
}

TEST_F(LineEditsTest, BackspaceDeletesLeftOrBlanksInOverwriteMode) {
  SetText({"abcd"});
  Press(Ctrl('Z'), kBs);
  EXPECT_EQ(e.text.LineText(), "abc");
  Press(Ctrl('B'), Ctrl('S'), kBs);  // overwrite, on the c: blank the b
  EXPECT_EQ(e.text.LineText(), "a c");
  EXPECT_EQ(Row(15), "a c");
  EXPECT_EQ(CursorScreenColumn(), 2);
}

TEST_F(LineEditsTest, JoinsBeyond253CharactersAreRefusedSilently) {
  SetText({std::string(200, 'a'), std::string(54, 'b')});
  platform.ClearStreamText();
  Press(Ctrl('X'), kBs);
  EXPECT_EQ(e.text.Cursor().lineNo, 2);
  Press(Ctrl('E'), Ctrl('Z'), Ctrl('G'));
  EXPECT_EQ(Lines(), (std::vector<std::string>{std::string(200, 'a'), std::string(54, 'b')}));
  EXPECT_EQ(platform.StreamText().find("PARCELTRON"), std::string::npos);
  SetText({std::string(200, 'a'), std::string(53, 'b')});
  Press(Ctrl('X'), kBs);
  EXPECT_EQ(Lines(), std::vector<std::string>{std::string(200, 'a') + std::string(53, 'b')});
  EXPECT_EQ(e.FirstShownColumn, 201 - 78);
}

TEST_F(LineEditsTest, JoinThatCannotBeStoredIsRefusedAndKeepsBothLines) {
  // The cursor line was lengthened but not stored; no byte is free.
  SetTextLeavingFree({"ab", "cd", "e"}, 0);
  Press(Ctrl('X'), "xyz", Ctrl('Z'), Ctrl('G'), ' ');
  EXPECT_NE(platform.StreamText().find("STRING TOO BIG TO FIT IN EDIT BUFFER"), std::string::npos);
  EXPECT_EQ(e.text.LineText(), "xyzcd");
  EXPECT_TRUE(e.text.LineChanged()) << "the typed change is still pending";
  EXPECT_EQ(Lines()[1], "cd");
  EXPECT_EQ(Lines()[2], "e");
  platform.ClearStreamText();
  Press(Ctrl('W'), kBs, ' ');  // the backspace join with "ab" cannot be stored either
  EXPECT_NE(platform.StreamText().find("STRING TOO BIG TO FIT IN EDIT BUFFER"), std::string::npos);
  EXPECT_EQ(Lines()[0], "ab");
  EXPECT_EQ(Lines()[1], "cd");
  EXPECT_EQ(e.text.LineText(), "xyzcd");
  EXPECT_EQ(e.text.Cursor().lineNo, 2);
}

TEST_F(LineEditsTest, EnterSplitsAtTheCursorDroppingTheSpacesThere) {
  SetText({"abc   def"});
  e.CursorColumn = 5;  // the middle one of the three spaces
  Press("\r");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abc", "def"}));
  EXPECT_EQ(e.text.Cursor().lineNo, 2);
  EXPECT_EQ(e.text.LineText(), "def");
  EXPECT_EQ(CursorScreenColumn(), 1);
  EXPECT_EQ(Row(14), "abc");
  EXPECT_EQ(Row(15), "def");
}

TEST_F(LineEditsTest, EnterAtTheEndOrStartGivesAnEmptyLine) {
  SetText({"abc  "});
  Press(Ctrl('Z'), '\r');
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abc", ""}));
  Press(Ctrl('E'), '\r');
  EXPECT_EQ(Lines(), (std::vector<std::string>{"", "abc", ""}));
  EXPECT_EQ(e.text.Cursor().lineNo, 2);
}

TEST_F(LineEditsTest, EnterInOverwriteModeGoesToTheNextLine) {
  SetText({"abc", "def"});
  Press(Ctrl('B'), Ctrl('D'), '\r');
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abc", "def"}));
  EXPECT_EQ(e.text.Cursor().lineNo, 2);
  EXPECT_EQ(e.CursorColumn, 1);
  Press("\r");
  EXPECT_EQ(e.text.Cursor().lineNo, 2);
}

TEST_F(LineEditsTest, EnterInsideAMarkedBlockIsRefused) {
  SetText({"one", "two", "three"});
  e.text.SetBlockBegin({1, 1});
  e.text.SetBlockEnd({6, 2});
  Press(Ctrl('X'), Ctrl('D'), "\r ");
  EXPECT_NE(platform.StreamText().find("NO LINE SPLITTING ALLOWED IF CURSOR IN MARKED BLOCK"),
            std::string::npos);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(e.text.LineText(), "two");
  EXPECT_EQ(e.CursorColumn, 2);
  e.text.SetBlockBegin({0, e.text.BlockBegin().lineNo});  // one marker only: splitting is allowed
  Press("\r");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "t", "wo", "three"}));
}

TEST_F(LineEditsTest, EnterWithoutRoomForTheLineEndIsRefused) {
  SetTextLeavingFree({"abcdef"}, 4);
  e.CursorColumn = 4;
  Press("\r ");
  EXPECT_NE(platform.StreamText().find("STRING TOO BIG TO SPLIT--MAKE IT SHORTER"),
            std::string::npos);
  EXPECT_EQ(e.text.LineText(), "abcdef");
  EXPECT_EQ(e.CursorColumn, 4);
  EXPECT_EQ(Lines()[0], "abcdef");
}

TEST_F(LineEditsTest, SplitMovesMarkersBehindItOneLineOn) {
  SetText({"abcdef", "x", "y"});
  e.text.SetBlockBegin({9, 2});
  e.text.SetBlockEnd({12, 3});
  e.CursorColumn = 4;
  Press("\r");
  EXPECT_EQ(e.text.LineAt(e.text.BlockBegin().start), "x");
  EXPECT_EQ(e.text.BlockBegin().lineNo, 3);
  EXPECT_EQ(e.text.LineAt(e.text.BlockEnd().start), "y");
  EXPECT_EQ(e.text.BlockEnd().lineNo, 4);
}

}  // namespace
}  // namespace pt
