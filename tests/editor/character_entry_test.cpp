// ^P character entry with its code table, the help screens and leaving.
#include "editor_fixture.h"

namespace pt {
namespace {

using CharacterEntryTest = EditorTest;

// The search goes on one character after the start of the last match, so overlapping matches count
// too: "aa" is found twice in "aaa".
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The script gives two Enters to an entry: 256, 7, an empty one, then 065, whose leading zero is
// accepted. Three refusals and the valid entry make the four prompts. Code 65 goes in as "A" in
// front of "bc", which moves the cursor from column 1 to 2.
TEST_F(CharacterEntryTest, CodeEntryRefusesCodesOutOfRangeOrExcludedUntilOneIsValid) {
  SetText({"bc"});
  Press(Ctrl('P'), "n256\r\r7\r\r\r\r065\r\r");
  EXPECT_EQ(Count(platform.StreamText(), "Type in ASCII code [1-6,9,11,12,14-255]"), 4)
      << "256, 7 and the empty entry are asked again";
  EXPECT_EQ(e.text.LineText(), "Abc");
  EXPECT_EQ(CursorScreenColumn(), 2);
  EXPECT_EQ(Row(20), HelpLineText);
  EXPECT_EQ(Row(21), "");
}

TEST_F(CharacterEntryTest, CodeTableFirstPageShowsCodesByColumnsWithBlankGlyphs) {
  Press(Ctrl('P'), '\r');  // Enter: view the table; the first page waits for its key
  std::string row1, row2;
  for (int c = 0; c < 8; ++c) {
    // Codes run down four rows before the next column starts, so the first row holds 0, 4, 8 up to
    // 28 and the second 1, 5, 9, 13 up to 29. A cell is the glyph, a number of width 4 and five
    // spaces: 10 characters, and 8 cells fill the 80 columns. Codes 0, 8 and 13 have a blank in
    // place of their glyph.
    const int code = c * 4;
    row1 += (code == 0 || code == 8) ? ' ' : static_cast<char>(code);
    row1 += PaddedNumber(code, 4).str() + "     ";
    const int code2 = c * 4 + 1;
    row2 += code2 == 13 ? ' ' : static_cast<char>(code2);
    row2 += PaddedNumber(code2, 4).str() + "     ";
  }
  EXPECT_EQ(platform.Row(20), row1);
  EXPECT_EQ(platform.Row(21), row2);
  EXPECT_EQ(Row(24), PressAnyKeyText);
}

// A page holds 8 times 4, or 32 codes, so the eighth starts at 7 * 32 = 224. Its last cell begins
// at offset 70 of the fourth row: 224 + 28 + 3 = 255.
TEST_F(CharacterEntryTest, CodeTableShowsItsLastPageWithTheHighestCodes) {
  Press(Ctrl('P'), "y1234567");  // seven pages closed, the last one waits
  EXPECT_EQ(platform.Row(20).substr(0, 5), "\xe0 224");
  EXPECT_EQ(platform.Row(23).substr(70, 10), "\xff 255     ");
}

// The digits 1 to 8 close the eight pages and are not taken as part of the code; the entry is the
// 200 after them, which is 0xC8.
TEST_F(CharacterEntryTest, CodeTableShowsAllEightPagesBeforeTheEntry) {
  Press(Ctrl('P'), "y12345678200\r\r");
  EXPECT_EQ(Count(platform.StreamText(), std::string(PressAnyKeyText)), 8);
  EXPECT_EQ(e.text.LineText(), "\xc8");
}

// Code 65 is itself valid, so the refusal comes from the line, already at its 253 characters. The
// closing space is used up by the message.
TEST_F(CharacterEntryTest, CodeForAFullLineIsRefusedAfterTheEntry) {
  SetText({std::string(253, 'a')});
  Press(Ctrl('P'), "n65\r\r ");
  EXPECT_NE(platform.StreamText().find("I CANNOT ADD MORE CHARACTERS TO STRING"),
            std::string::npos);
  EXPECT_EQ(e.text.LineText().size(), 253);
  EXPECT_FALSE(e.text.LineChanged());
  EXPECT_EQ(Row(20), HelpLineText);
  EXPECT_EQ(CursorScreenColumn(), 1);
}

// Two moves to the right put the cursor on column 3 first, so a cursor merely reset to column 1
// would fail.
TEST_F(CharacterEntryTest, HelpScreensStayInTheMessageAreaAndTheCursorGoesBack) {
  SetText({"abc"});
  Press(Ctrl('D'), Ctrl('D'), Ctrl('I'));
  EXPECT_EQ(Row(20),
            "^QB-goto block begin  ^QP-goto line      ^KB-set block begin  ^KK-set block end");
  EXPECT_EQ(Row(21),
            "^QK-goto block end    ^QG-do mailers     ^KC-copy block       ^KR-read block");
  EXPECT_EQ(Row(22),
            "^QD-line delete       ^QR-show addr      ^KV-move block       ^KW-write block");
  EXPECT_EQ(Row(23), "^QI-line insert       ^I -this screen    ^KY-delete block     ^KL-load file");
  EXPECT_EQ(Row(24), "^QA-find(/replace)    ^U -edit help      ^KU-unmark block     ^KS-save file");
  EXPECT_EQ(Row(25), HelpLineText);
  EXPECT_EQ(CursorScreenColumn(), 3);
  Press(Ctrl('U'));
  EXPECT_EQ(Row(20), "    ^  ^E");
  EXPECT_EQ(Row(21),
            "    |     ^W-home ^R-pgup ^T-top ^Y-shell    word word      bkspc enter| ^B-INS");
  EXPECT_EQ(Row(22),
            "^S<-*->^D                                ^A<-left right->^F <---- <----| ^G-DEL");
  EXPECT_EQ(Row(23),
            "    |     ^Z-end  ^C-pgdn ^V-btm ESC-quit ^P-ASCII character  ^_-undo ^^-redo");
  EXPECT_EQ(Row(24), "    v  ^X");
  EXPECT_EQ(Row(25), HelpLineText);
  EXPECT_EQ(CursorScreenColumn(), 3);
}

TEST_F(CharacterEntryTest, LeavingIsAsked) {
  Press(kEsc);
  EXPECT_EQ(Row(20), "Are you sure you want to leave the editor (Y)es/(N)o?");
  EXPECT_EQ(Row(21), "{Save edit text to file if needed}");
}

// The x is no answer and the question goes on waiting. Had it counted as a no, the n would have
// been typed into the text and the cursor would stand on column 3.
TEST_F(CharacterEntryTest, AnsweringNoToLeavingReturnsToTheText) {
  SetText({"abc"});
  Press(Ctrl('D'), kEsc, "xn");
  EXPECT_FALSE(left);
  EXPECT_EQ(Row(20), HelpLineText);
  EXPECT_EQ(Row(21), "");
  EXPECT_EQ(CursorScreenColumn(), 2);
  Press(kEsc, 'Y');
  EXPECT_TRUE(left);
  EXPECT_EQ(Row(15), "abc") << "the editor screen stays for the caller to replace";
}

// Had the old text survived, row 15 would read "newold text".
TEST_F(CharacterEntryTest, RunEditorStartsEmptyEachTimeAndReturnsAfterYes) {
  SetText({"old text"});
  platform.PushKeys(KeyScript("new", kEsc, 'y'));
  RunEditor(p, memory);
  // A session of its own: begun empty, the typed line left on the screen.
  EXPECT_EQ(Row(15), "new");
}

}  // namespace
}  // namespace pt
