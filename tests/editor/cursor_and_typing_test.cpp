// Typing and the moves within a line and between lines.
#include "editor_fixture.h"
#include "platform/scan_codes.h"

namespace pt {
namespace {

using CursorAndTypingTest = EditorTest;

// Looked for in the stream of output and not on the screen, because the key that closes the
// message also takes it off the screen.
constexpr const char* kRefusedTyping = "I CANNOT ADD MORE CHARACTERS TO STRING";

// Nine characters are typed, which leaves the cursor on column 10. The stored line stays empty
// until Enter, which stores the working copy and, pressed at the line's end, opens an empty second
// line.
TEST_F(CursorAndTypingTest, TypedCharactersGoIntoTheLineAndAreStoredWhenLeavingIt) {
  Press("Hello", Ctrl('L'), Ctrl('N'), Ctrl('O'),
        "\xe1");  // ^L, ^N, ^O and a high code are characters
  EXPECT_EQ(e.text.LineText(), "Hello\x0c\x0e\x0f\xe1");
  EXPECT_EQ(Row(15), "Hello\x0c\x0e\x0f\xe1");
  EXPECT_EQ(CursorScreenColumn(), 10);
  EXPECT_EQ(e.text.LineAt(1), "") << "typing changes only the working copy";
  Press("\r");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Hello\x0c\x0e\x0f\xe1", ""}));
}

// The screen is compared as a whole, but it would not show a line wrongly marked as changed, so
// the editor's state is checked as well.
TEST_F(CursorAndTypingTest, ExtendedKeysWithoutACommandAndCtrlJDoNothing) {
  SetText({"abc", "def"});
  const std::string screen = platform.ScreenText();
  for (Byte code : {scan::F(1), scan::F(10), scan::kCenter, scan::kBackTab, scan::kCtrlUp,
                    scan::kAltDown, scan::kCtrlPageUp})
    platform.PushExtendedKey(code);
  Press("\n");
  EXPECT_EQ(platform.ScreenText(), screen);
  EXPECT_EQ(e.text.Cursor().lineNo, 1);
  EXPECT_EQ(e.CursorColumn, 1);
  EXPECT_FALSE(e.text.LineChanged());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abc", "def"}));
}

// ^G takes the line down to 252 characters and X fills it up again, so Y would be the 254th. The
// refusal must not clear the changed mark that X left: ^X then still stores the X.
TEST_F(CursorAndTypingTest, FullLineRefusesInsertingButKeepsTheEarlierChanges) {
  SetText({std::string(253, 'a'), "next"});
  Press(Ctrl('G'), 'X');  // ^G then X: still 253 characters
  Press("Y ");            // refused; the space closes the message
  EXPECT_NE(platform.StreamText().find(kRefusedTyping), std::string::npos);
  EXPECT_EQ(e.text.LineText().str(), "X" + std::string(252, 'a'));
  EXPECT_EQ(e.CursorColumn, 2);
  EXPECT_EQ(Row(20), HelpLineText);
  EXPECT_EQ(CursorScreenColumn(), 2);
  Press(Ctrl('X'));
  EXPECT_EQ(Lines().front(), "X" + std::string(252, 'a'));
}

// Typing over a character leaves the length at 253, so a full line accepts it. ^Z puts the cursor
// on column 254, behind the last character, where even overwrite mode would have to add one.
TEST_F(CursorAndTypingTest, FullLineInOverwriteModeTypesOverCharactersButNotAfterThem) {
  SetText({std::string(253, 'a')});
  Press(Ctrl('B'), "XY");
  EXPECT_EQ(e.text.LineText().str(), "XY" + std::string(251, 'a'));
  Press(Ctrl('Z'), "Z ");  // at the end: refused
  EXPECT_NE(platform.StreamText().find(kRefusedTyping), std::string::npos);
  EXPECT_EQ(e.text.LineText().size(), 253);
  EXPECT_EQ(e.CursorColumn, 254);
}

TEST_F(CursorAndTypingTest, OverwriteModeReplacesTheCharacterUnderTheCursor) {
  SetText({"abcd"});
  Press(Ctrl('B'), Ctrl('D'), 'X');
  EXPECT_EQ(e.text.LineText(), "aXcd");
  EXPECT_EQ(Row(15), "aXcd");
  EXPECT_EQ(CursorScreenColumn(), 3);
}

// ^D past the end appends a space for the cursor to stand on, so column 253 goes with 253
// characters. The 79 columns shown then start at 253 - 79 + 1 = 175. ^Z drops the filling, puts
// the cursor behind "ab" and scrolls the row back to its start.
TEST_F(CursorAndTypingTest, CursorRightFillsWithSpacesUpToColumn253AndEndOfLineTrimsThem) {
  SetText({"ab"});
  PressTimes(300, Ctrl('D'));
  EXPECT_EQ(e.CursorColumn, 253);
  EXPECT_EQ(e.text.LineText().size(), 253);
  EXPECT_EQ(e.FirstShownColumn, 175);
  EXPECT_EQ(CursorScreenColumn(), 79);
  Press(Ctrl('Z'));
  EXPECT_EQ(e.text.LineText(), "ab");
  EXPECT_EQ(e.CursorColumn, 3);
  EXPECT_EQ(e.FirstShownColumn, 1);
  EXPECT_EQ(Row(15), "ab");
}

// A line keeps the length it had when the cursor came to it: the commit,
// ^Z, ^S and overwrite-mode ^H trim trailing spaces only beyond it, so a
// template line typed over in overwrite mode stays 79 characters.
TEST_F(CursorAndTypingTest, NoCommandShortensALineBelowTheLengthItHad) {
  // The cases with column 0 end on a second line, where ^X has moved the cursor and reset its
  // column. In the others ^X meets the last line: it stores the line and the cursor stays where it
  // was.
  struct Case {
    const char* name;
    Lines_ text;
    std::vector<Byte> keys;
    Lines_ stored;
    int column;  // the cursor's afterwards; 0: not looked at
  };
  const Byte B = Ctrl('B'), D = Ctrl('D'), S = Ctrl('S'), X = Ctrl('X'), Z = Ctrl('Z');
  const Byte H = kBs, G = Ctrl('G'), U = Ctrl('_'), R = Ctrl('^');
  // In the ^S case four ^D grow "ab " to five characters with the cursor on column 5; two ^S drop
  // the fifth and the fourth, and the third stays because the line came with it. In the redo case
  // "ab" had length 2, so a plain commit would cut "abcd  " to "abcd"; after undo and redo the
  // length to keep is that of the line given back, 6, and both spaces are stored.
  const Case cases[] = {
      {"typed over, then left", {"ab   ", ""}, {B, 'X', 'Y', 'Z', X}, {"XYZ  ", ""}, 0},
      {"^Z goes after the last non-space", {"ab   "}, {Z, X}, {"ab   "}, 3},
      {"grown past its length, trimmed back to it",
       {"ab   ", ""},
       {Z, D, D, D, D, D, X},
       {"ab   ", ""},
       0},
      {"^S drops only a space past the length", {"ab "}, {D, D, D, D, S, S, X}, {"ab "}, 3},
      {"overwrite ^H at the end blanks within the length", {"abc"}, {B, Z, H, X}, {"ab "}, 3},
      {"a join keeps the joined line whole", {"ab", "cd  "}, {Z, G, X}, {"abcd  "}, 3},
      {"a line first seen empty is trimmed", {"", "x"}, {D, D, D, X}, {"", "x"}, 0},
      {"redo counts from the line it gives back",
       {"ab", ""},
       {Z, 'c', 'd', ' ', ' ', U, R, X},
       {"abcd  ", ""},
       0},
  };
  for (const Case& c : cases) {
    SetText(c.text);
    for (Byte k : c.keys) Press(k);
    EXPECT_EQ(Lines(), c.stored) << c.name;
    if (c.column != 0) {
      EXPECT_EQ(e.CursorColumn, c.column) << c.name;
    }
    // SetText does not put the mode back, so a case that ends in overwrite mode would change what
    // the next one's keys do.
    if (!e.InsertMode) Press(B);
  }
}

// The first ^S goes from column 4 to 3 and drops the fourth character, the second goes to 2 and
// drops the third. Further presses stop at column 1 and leave "ab" whole.
TEST_F(CursorAndTypingTest, CursorLeftDropsASpaceLeftBehindAtTheEnd) {
  SetText({"ab"});
  Press(Ctrl('D'), Ctrl('D'), Ctrl('D'));  // "ab  " with the cursor on the last space
  EXPECT_EQ(e.text.LineText(), "ab  ");
  Press(Ctrl('S'), Ctrl('S'));
  EXPECT_EQ(e.text.LineText(), "ab");
  EXPECT_EQ(e.CursorColumn, 2);
  PressTimes(5, Ctrl('S'));
  EXPECT_EQ(e.CursorColumn, 1);
}

TEST_F(CursorAndTypingTest, WordMoves) {
  struct Case {
    const char* name;
    std::string line;
    int from;
    Byte key;
    int times;
    int to;
  };
  // In "one two three" the words start at columns 1, 5 and 9. From column 10, inside "three", word
  // left gives 5 and not 9: it passes over the start of its own word. Column 14 is the place
  // behind the 13th character. Word right without a next word ends on the last character, column 7
  // of "one two", not behind it.
  const Case cases[] = {
      {"word left from inside a word goes to the word before", "one two three", 10, Ctrl('A'), 1,
       5},
      {"word left from after the end goes to the last word", "one two three", 14, Ctrl('A'), 1, 9},
      {"word left from a space goes to the word before it", "one two three", 8, Ctrl('A'), 1, 5},
      {"word left stops at column 1", "one two", 5, Ctrl('A'), 3, 1},
      {"word right goes to the next word", "one two three", 2, Ctrl('F'), 1, 5},
      {"word right from a space goes to the word after it", "one   two", 4, Ctrl('F'), 1, 7},
      {"word right stops on the last character", "one two", 5, Ctrl('F'), 2, 7},
  };
  for (const Case& c : cases) {
    SetText({c.line});
    // Set directly, because reaching a column past the end with ^D would add spaces to the line
    // under test.
    e.CursorColumn = static_cast<uint8_t>(c.from);
    PressTimes(c.times, c.key);
    EXPECT_EQ(e.CursorColumn, c.to) << c.name;
    EXPECT_EQ(CursorScreenColumn(), c.to) << c.name;
  }
}

TEST_F(CursorAndTypingTest, WordMovesOnAnEmptyLineDoNothingAtAll) {
  // Opening the editor has already written to the stream, so it is emptied before the keys are
  // pressed.
  platform.ClearStreamText();
  Press(Ctrl('A'), Ctrl('F'));
  EXPECT_EQ(platform.StreamText(), "") << "not even the status line is written";
}

TEST_F(CursorAndTypingTest, LineMovesStopAtTheEndsAndResetTheColumn) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 30; ++i) lines.push_back("line " + std::to_string(i));
  SetText(lines);
  Press(Ctrl('E'));  // ^E on line 1
  EXPECT_EQ(e.text.Cursor().lineNo, 1);
  EXPECT_EQ(Row(15), "line 1");
  EXPECT_EQ(Row(14), "");
  // A page is 14 lines, the height of the text window: 1, 15, 29. The ^D presses move off column 1
  // first, so that the reset of the column can be seen.
  Press(Ctrl('D'), Ctrl('D'), Ctrl('C'), Ctrl('C'));  // ^C twice: line 29
  EXPECT_EQ(e.text.Cursor().lineNo, 29);
  EXPECT_EQ(e.CursorColumn, 1);
  Press(Ctrl('D'), Ctrl('C'));  // ^C near the end stops on the last line
  EXPECT_EQ(e.text.Cursor().lineNo, 30);
  EXPECT_EQ(e.CursorColumn, 1);
  EXPECT_EQ(Row(15), "line 30");
  EXPECT_EQ(Row(2), "line 17");
  Press(Ctrl('X'));  // ^X on the last line
  EXPECT_EQ(e.text.Cursor().lineNo, 30);
  // Back by the same 14 lines: 30, 16, 2. The next ^R has one line left to go.
  Press(Ctrl('R'), Ctrl('R'));  // ^R twice: line 2
  EXPECT_EQ(e.text.Cursor().lineNo, 2);
  Press(Ctrl('D'), Ctrl('R'));  // ^R near the top stops on line 1
  EXPECT_EQ(e.text.Cursor().lineNo, 1);
  EXPECT_EQ(e.CursorColumn, 1);
  EXPECT_EQ(Row(15), "line 1");
  Press(Ctrl('V'));  // ^V
  EXPECT_EQ(e.text.Cursor().lineNo, 30);
  EXPECT_EQ(Row(2), "line 17");
  EXPECT_EQ(Row(20), HelpLineText);
  Press(Ctrl('T'));  // ^T
  EXPECT_EQ(e.text.Cursor().lineNo, 1);
  EXPECT_EQ(e.text.Top(), 1);
  EXPECT_EQ(Row(14), "");
  EXPECT_EQ(Row(15), "line 1");
}

TEST_F(CursorAndTypingTest, RefusedCommitKeepsTheCursorOnTheLine) {
  // Three bytes are free and the line grows from 3 to 8 characters, so it cannot be stored.
  SetTextLeavingFree({"abc", "next"}, 3);
  Press("defgh", Ctrl('X'), ' ');  // ^X: the longer line does not fit; space closes
  EXPECT_NE(platform.StreamText().find("STRING TOO BIG TO FIT IN EDIT BUFFER--MAKE IT SHORTER"),
            std::string::npos);
  EXPECT_EQ(e.text.Cursor().lineNo, 1);
  EXPECT_EQ(e.text.LineAt(1), "abc");
  EXPECT_EQ(Row(15), "defghabc");
  // The refusal has cleared the changed mark while keeping the typed text in the working copy. The
  // second ^X therefore has nothing to store and moves on, and the stored "abc" comes back on the
  // screen.
  Press(Ctrl('X'));  // leaving unchanged gives the change up
  EXPECT_EQ(e.text.Cursor().lineNo, 2);
  EXPECT_EQ(Row(14), "abc") << "the line left is shown as it is stored";
  EXPECT_EQ(Lines()[0], "abc");
}

}  // namespace
}  // namespace pt
