// Typing and the moves within a line and between lines.
#include "editor_fixture.h"

namespace pt {
namespace {

using CursorAndTypingTest = EditorTest;

constexpr const char* kRefusedTyping = "I CANNOT ADD MORE CHARACTERS TO STRING";

TEST_F(CursorAndTypingTest, TypedCharactersGoIntoTheLineAndAreStoredWhenLeavingIt) {
  Press("Hello\x0c\x0e\x0f\xe1");  // ^L, ^N, ^O and a high code are characters
  EXPECT_EQ(e.LineText, "Hello\x0c\x0e\x0f\xe1");
  EXPECT_EQ(Row(15), "Hello\x0c\x0e\x0f\xe1");
  EXPECT_EQ(CursorScreenColumn(), 10);
  EXPECT_EQ(LineAt(p, 1), "") << "typing changes only the working copy";
  Press("\r");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Hello\x0c\x0e\x0f\xe1", ""}));
}

TEST_F(CursorAndTypingTest, ExtendedKeysAndCtrlJDoNothing) {
  SetText({"abc", "def"});
  const std::string screen = platform.ScreenText();
  for (Byte scan : {72, 80, 75, 77, 71, 79, 73, 81, 82, 83, 59}) platform.PushExtendedKey(scan);
  Press("\n");
  EXPECT_EQ(platform.ScreenText(), screen);
  EXPECT_EQ(e.CurLineNo, 1);
  EXPECT_EQ(e.CursorColumn, 1);
  EXPECT_FALSE(e.LineChanged);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abc", "def"}));
}

TEST_F(CursorAndTypingTest, FullLineRefusesInsertingButKeepsTheEarlierChanges) {
  SetText({std::string(253, 'a'), "next"});
  Press("\x07X");  // ^G then X: still 253 characters
  Press("Y ");      // refused; the space closes the message
  EXPECT_NE(platform.StreamText().find(kRefusedTyping), std::string::npos);
  EXPECT_EQ(e.LineText.str(), "X" + std::string(252, 'a'));
  EXPECT_EQ(e.CursorColumn, 2);
  EXPECT_EQ(Row(20), HelpLineText);
  EXPECT_EQ(CursorScreenColumn(), 2);
  Press("\x18");
  EXPECT_EQ(Lines().front(), "X" + std::string(252, 'a'));
}

TEST_F(CursorAndTypingTest, FullLineInOverwriteModeTypesOverCharactersButNotAfterThem) {
  SetText({std::string(253, 'a')});
  Press("\x02" "XY");
  EXPECT_EQ(e.LineText.str(), "XY" + std::string(251, 'a'));
  Press("\x1a" "Z ");  // at the end: refused
  EXPECT_NE(platform.StreamText().find(kRefusedTyping), std::string::npos);
  EXPECT_EQ(e.LineText.size(), 253);
  EXPECT_EQ(e.CursorColumn, 254);
}

TEST_F(CursorAndTypingTest, OverwriteModeReplacesTheCharacterUnderTheCursor) {
  SetText({"abcd"});
  Press("\x02\x04X");
  EXPECT_EQ(e.LineText, "aXcd");
  EXPECT_EQ(Row(15), "aXcd");
  EXPECT_EQ(CursorScreenColumn(), 3);
}

TEST_F(CursorAndTypingTest, CursorRightFillsWithSpacesUpToColumn253AndEndOfLineTrimsThem) {
  SetText({"ab"});
  PressTimes("\x04", 300);
  EXPECT_EQ(e.CursorColumn, 253);
  EXPECT_EQ(e.LineText.size(), 253);
  EXPECT_EQ(e.FirstShownColumn, 175);
  EXPECT_EQ(CursorScreenColumn(), 79);
  Press("\x1a");
  EXPECT_EQ(e.LineText, "ab");
  EXPECT_EQ(e.CursorColumn, 3);
  EXPECT_EQ(e.FirstShownColumn, 1);
  EXPECT_EQ(Row(15), "ab");
}

TEST_F(CursorAndTypingTest, CursorLeftDropsASpaceLeftBehindAtTheEnd) {
  SetText({"ab"});
  Press("\x04\x04\x04");  // "ab  " with the cursor on the last space
  EXPECT_EQ(e.LineText, "ab  ");
  Press("\x13\x13");
  EXPECT_EQ(e.LineText, "ab");
  EXPECT_EQ(e.CursorColumn, 2);
  PressTimes("\x13", 5);
  EXPECT_EQ(e.CursorColumn, 1);
}

TEST_F(CursorAndTypingTest, WordMoves) {
  struct Case {
    const char* name;
    std::string line;
    int from;
    std::string keys;
    int to;
  };
  const Case cases[] = {
      {"word left from inside a word goes to the word before", "one two three", 10, "\x01", 5},
      {"word left from after the end goes to the last word", "one two three", 14, "\x01", 9},
      {"word left from a space goes to the word before it", "one two three", 8, "\x01", 5},
      {"word left stops at column 1", "one two", 5, "\x01\x01\x01", 1},
      {"word right goes to the next word", "one two three", 2, "\x06", 5},
      {"word right from a space goes to the word after it", "one   two", 4, "\x06", 7},
      {"word right stops on the last character", "one two", 5, "\x06\x06", 7},
  };
  for (const Case& c : cases) {
    SetText({c.line});
    e.CursorColumn = static_cast<uint8_t>(c.from);
    Press(c.keys);
    EXPECT_EQ(e.CursorColumn, c.to) << c.name;
    EXPECT_EQ(CursorScreenColumn(), c.to) << c.name;
  }
}

TEST_F(CursorAndTypingTest, WordMovesOnAnEmptyLineDoNothingAtAll) {
  platform.ClearStreamText();
  Press("\x01\x06");
  EXPECT_EQ(platform.StreamText(), "") << "not even the status line is written";
}

TEST_F(CursorAndTypingTest, LineMovesStopAtTheEndsAndResetTheColumn) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 30; ++i) lines.push_back("line " + std::to_string(i));
  SetText(lines);
  Press("\x05");  // ^E on line 1
  EXPECT_EQ(e.CurLineNo, 1);
  EXPECT_EQ(Row(15), "line 1");
  EXPECT_EQ(Row(14), "");
  Press("\x04\x04\x03\x03");  // ^C twice: line 29
  EXPECT_EQ(e.CurLineNo, 29);
  EXPECT_EQ(e.CursorColumn, 1);
  Press("\x04\x03");  // ^C near the end stops on the last line
  EXPECT_EQ(e.CurLineNo, 30);
  EXPECT_EQ(e.CursorColumn, 1);
  EXPECT_EQ(Row(15), "line 30");
  EXPECT_EQ(Row(2), "line 17");
  Press("\x18");  // ^X on the last line
  EXPECT_EQ(e.CurLineNo, 30);
  Press("\x12\x12");  // ^R twice: line 2
  EXPECT_EQ(e.CurLineNo, 2);
  Press("\x04\x12");  // ^R near the top stops on line 1
  EXPECT_EQ(e.CurLineNo, 1);
  EXPECT_EQ(e.CursorColumn, 1);
  EXPECT_EQ(Row(15), "line 1");
  Press("\x16");  // ^V
  EXPECT_EQ(e.CurLineNo, 30);
  EXPECT_EQ(Row(2), "line 17");
  EXPECT_EQ(Row(20), HelpLineText);
  Press("\x14");  // ^T
  EXPECT_EQ(e.CurLineNo, 1);
  EXPECT_EQ(e.TopLineStart, 1);
  EXPECT_EQ(Row(14), "");
  EXPECT_EQ(Row(15), "line 1");
}

TEST_F(CursorAndTypingTest, RefusedCommitKeepsTheCursorOnTheLine) {
  SetTextLeavingFree({"abc", "next"}, 3);
  Press("defgh\x18 ");  // ^X: the longer line does not fit; space closes
  EXPECT_NE(platform.StreamText().find("STRING TOO BIG TO FIT IN EDIT BUFFER--MAKE IT SHORTER"),
            std::string::npos);
  EXPECT_EQ(e.CurLineNo, 1);
  EXPECT_EQ(LineAt(p, 1), "abc");
  EXPECT_EQ(Row(15), "defghabc");
  Press("\x18");  // leaving unchanged gives the change up
  EXPECT_EQ(e.CurLineNo, 2);
  EXPECT_EQ(Row(14), "abc") << "the line left is shown as it is stored";
  EXPECT_EQ(Lines()[0], "abc");
}

}  // namespace
}  // namespace pt
