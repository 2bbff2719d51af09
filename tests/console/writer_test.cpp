/*
 * Checks the console writer: how characters, control codes and line ends move the cursor and
 * scroll within the current area, and what reaches the output stream. Areas are bands of screen
 * rows with their own row count, and selecting one sends the cursor to its top left. The last two
 * tests write random text once as whole strings and once character by character and require equal
 * results. They guard the string path, which may handle long runs at once, against drifting from
 * the plain one.
 */
#include <stdio.h>
#include <unistd.h>

#include <random>

#include "console/console.h"
#include "platform/host/host_platform.h"
#include "support/program_fixture.h"

namespace pt {
namespace {

using WriterTest = ProgramTest;

TEST_F(WriterTest, WritingPastTheLastColumnContinuesOnTheNextRow) {
  SelectFullScreenArea(p);
  Write(p, std::string(80, 'a') + "b");
  EXPECT_EQ(Row(1), std::string(80, 'a'));
  EXPECT_EQ(Row(2), "b");
}

TEST_F(WriterTest, LineEndOnTheLastRowScrollsOnlyTheCurrentArea) {
  SelectFullScreenArea(p);
  Write(p, "frame row");  // row 1, outside the message area
  SelectMessageArea(p);
  for (int i = 1; i <= 6; ++i) {
    Write(p, "line " + std::to_string(i));
    if (i < 6) WriteLineEnd(p);
  }
  WriteLineEnd(p);
  Write(p, "line 7");
  EXPECT_EQ(Row(1), "frame row");
  EXPECT_EQ(Row(19), "");
  EXPECT_EQ(Row(20), "line 2");
  EXPECT_EQ(Row(25), "line 7");
}

TEST_F(WriterTest, ControlCodesAndGlyphs) {
  SelectFullScreenArea(p);
  Write(p, "abc\rX");  // CR alone: column 1 of the same row
  EXPECT_EQ(Row(1), "Xbc");
  // Backspace only moves the cursor. From column 2 it reaches column 1 and stays there, so Y
  // replaces X while "bc" remains.
  Write(p, "\b\b\bY");  // BS stops at column 1
  EXPECT_EQ(Row(1), "Ybc");
  Write(p, "\a");
  EXPECT_EQ(platform.BeepCount(), 1);
  GotoXY(p, 1, 2);
  WriteChar(p, 12);  // a form feed is shown as its glyph
  WriteChar(p, 26);
  EXPECT_EQ(Row(2), std::string("\x0c\x1a"));
}

TEST_F(WriterTest, AreasPutTheCursorAtTheirTopLeftAndCountFromThere) {
  SelectStatusArea(p);
  EXPECT_EQ(platform.CursorRow(), 18);
  Write(p, "status");
  Byte column = 0, row = 0;
  // Positions are reported within the area: row 1 here is screen row 18, and six letters put the
  // cursor at column 7.
  GetCursorPosition(p, column, row);
  EXPECT_EQ(column, 7);
  EXPECT_EQ(row, 1);
  SelectEditArea(p);
  GotoXY(p, 1, 14);
  EXPECT_EQ(platform.CursorRow(), 15);
}

// The edit area covers screen rows 2 to 15. Inserting a row drops "row 14" off its lower end, and
// it must not spill into row 16.
TEST_F(WriterTest, InsertTopRowPushesTheAreaDown) {
  SelectEditArea(p);
  for (int r = 1; r <= 14; ++r) {
    GotoXY(p, 1, r);
    Write(p, "row " + std::to_string(r));
  }
  InsertTopRow(p);
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(3), "row 1");
  EXPECT_EQ(Row(15), "row 13");
  EXPECT_EQ(Row(16), "");
}

TEST_F(WriterTest, ClearingFillsOnlyTheAreaAndHomesTheCursor) {
  SelectFullScreenArea(p);
  // One character short of a full screen, because filling the last cell would wrap and scroll
  // everything up.
  Write(p, std::string(80 * 25 - 1, 'z'));
  SelectMessageArea(p);
  // Moves the cursor off the top left first, so that the return to it by ClearArea shows.
  GotoXY(p, 10, 3);
  ClearArea(p);
  EXPECT_EQ(Row(19), std::string(80, 'z'));
  EXPECT_EQ(Row(20), "");
  EXPECT_EQ(Row(25), "");
  EXPECT_EQ(platform.CursorColumn(), 1);
  EXPECT_EQ(platform.CursorRow(), 20);
}

TEST_F(WriterTest, StreamOutputGetsEveryCharacterInOrder) {
  SelectFullScreenArea(p);
  // The CR, LF and backspace go out as they are, although on the screen they only move the cursor.
  // Clearing the area, like positioning, adds nothing.
  Write(p, "ab\r\nc\b");
  GotoXY(p, 5, 5);  // positioning writes nothing
  ClearArea(p);
  EXPECT_EQ(platform.StreamText(), "ab\r\nc\b");
}

TEST_F(WriterTest, ConDeviceWritesGoThroughTheConsoleWriter) {
  SelectFullScreenArea(p);
  FileHandle h = kNoFile;
  ASSERT_EQ(platform.CreateFile(Text("CON"), CreateMode::Truncate, h), kOk);
  uint32_t done = 0;
  // The 13 and 10 must act as a line end here, which shows that writes to the device are
  // interpreted by the console and not stored as raw bytes.
  const Byte bytes[] = {'h', 'i', 13, 10, 'x'};
  ASSERT_EQ(platform.WriteFile(h, bytes, 5, done), kOk);
  platform.CloseFile(h);
  EXPECT_EQ(Row(1), "hi");
  EXPECT_EQ(Row(2), "x");
}

TEST(Writer, AStringWritesExactlyWhatItsCharactersWriteOneByOne) {
  // Long stretches, controls and glyph bytes, in areas of one and of several
  // rows, so runs end at controls, at the last column and on the last row.
  std::mt19937 random(7);
  // The zero byte is appended separately because a string built from a literal stops at the first
  // one.
  const std::string kBytes = std::string("ab\r\n\b\a\x01\xb0\x7f") + std::string(1, '\0');
  // A piece is a stretch of 80 letters in one case out of four, enough to cross the last column
  // from wherever it starts, and otherwise a single byte from the list.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(kBytes.size()) - 1), stretch(0, 3),
      length(0, 120);
  for (Area area : {Area::FullScreen, Area::Status, Area::Message}) {
    HeadlessPlatform byString, byChar;
    Program a(byString), b(byChar);
    SelectArea(a, area);
    SelectArea(b, area);
    // The rounds continue from the cursor and screen the last one left, so strings start at many
    // different columns and rows. Comparing after each round stops at the first string that
    // differs.
    for (int round = 0; round < 60; ++round) {
      std::string s;
      for (int i = length(random); i > 0; --i)
        s += stretch(random) == 0 ? std::string(80, 'x') : std::string(1, kBytes[pick(random)]);
      Write(a, s);
      for (char c : s) WriteChar(b, static_cast<Byte>(c));
      ASSERT_EQ(byString.ScreenText(), byChar.ScreenText());
      ASSERT_EQ(byString.CursorColumn(), byChar.CursorColumn());
      ASSERT_EQ(byString.CursorRow(), byChar.CursorRow());
    }
    EXPECT_EQ(byString.StreamText(), byChar.StreamText());
    EXPECT_EQ(byString.BeepCount(), byChar.BeepCount());
  }
}

// Stream mode keeps no screen: a string goes out as the same text as its
// characters one by one, and the cursor moves as it does where a screen is
// kept (runs of every length at every place in a word, wrapping rows).
TEST(Writer, InStreamModeAStringGivesTheSameTextAndCursorAsOnTheScreen) {
  // A fixed seed gives the same strings in each run, so a failure can be repeated.
  std::mt19937 random(11);
  const std::string kBytes =
      std::string("ab~ \r\n\b\a\t\x01\x0c\x0e\x1f\x7e\x7f\x80\xb0\xff") + std::string(1, '\0');
  // Runs of 1 to 90 letters include some longer than a row of 80 columns.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(kBytes.size()) - 1), stretch(0, 5),
      length(0, 40), plain(1, 90);
  FILE* byStringOut = tmpfile();
  FILE* byCharOut = tmpfile();
  ASSERT_TRUE(byStringOut != nullptr && byCharOut != nullptr);
  {
    // The headless platform keeps a screen and serves as the reference for the cursor. The other
    // two write to temporary files, one fed by strings and one by characters.
    HeadlessPlatform screen;
    std::unique_ptr<Platform> byString =
        MakeHostPlatform(HostOptions{-1, fileno(byStringOut), false});
    std::unique_ptr<Platform> byChar = MakeHostPlatform(HostOptions{-1, fileno(byCharOut), false});
    ASSERT_FALSE(byString->ShowsScreen());
    Program shown(screen), a(*byString), b(*byChar);
    for (Area area : {Area::FullScreen, Area::Status, Area::Message}) {
      // All three programs must change area together, since the area decides where rows wrap and
      // scroll.
      for (Program* q : {&shown, &a, &b}) SelectArea(*q, area);
      for (int round = 0; round < 60; ++round) {
        std::string s;
        for (int i = length(random); i > 0; --i)
          s += stretch(random) == 0 ? std::string(static_cast<size_t>(plain(random)), 'x')
                                    : std::string(1, kBytes[pick(random)]);
        Write(a, s);
        for (char c : s) {
          WriteChar(b, static_cast<Byte>(c));
          WriteChar(shown, static_cast<Byte>(c));
        }
        ASSERT_EQ(a.console.column, shown.console.column) << round;
        ASSERT_EQ(a.console.row, shown.console.row) << round;
        ASSERT_EQ(b.console.row, shown.console.row) << round;
      }
    }
  }  // the platforms' ends flush their output
  // Reads a file back from its start and closes it, which also deletes a file made by tmpfile, so
  // each can be read once. The character is kept in an int so that a byte of 255 is not taken for
  // the end of the file.
  auto contents = [](FILE* f) {
    std::string text;
    rewind(f);
    for (int c; (c = fgetc(f)) != EOF;) text += static_cast<char>(c);
    fclose(f);
    return text;
  };
  const std::string byString = contents(byStringOut);
  // Two empty files would compare equal as well, so this makes sure that output arrived at all.
  EXPECT_GT(byString.size(), 10000u);
  // Comparing inside EXPECT_TRUE keeps a failure from printing both long texts.
  EXPECT_TRUE(byString == contents(byCharOut));
}

}  // namespace
}  // namespace pt
