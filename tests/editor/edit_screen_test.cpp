// The editor's screen: frame, status line, text window and cursor shapes.
#include "editor_fixture.h"

namespace pt {
namespace {

using EditScreenTest = EditorTest;

// The names passed in are 7 characters long, so a rule is 36 + 7 + 36 = 79 columns wide.
std::string Rule(const std::string& name) {
  return std::string(36, '_') + name + std::string(36, '_');
}

TEST_F(EditScreenTest, FreshEditorShowsFrameStatusAndHelpLine) {
  EXPECT_EQ(Row(1), Rule("_EDIT__"));
  for (int row = 2; row <= 15; ++row) EXPECT_EQ(Row(row), "") << row;
  EXPECT_EQ(Row(16), Rule("STATUS_"));
  EXPECT_EQ(Row(17), "");
  // The free bytes are the buffer limit less the end of the text. The one empty line puts the end
  // at 3, so 60000 free means a limit of 60003.
  EXPECT_EQ(platform.Row(18),
            "CURSOR AT LINE     1 COLUMN   1 EDITOR IN INS MODE 60000 BYTES FREE            "
            " ");
  EXPECT_EQ(Row(19), Rule("OUTPUT_"));
  EXPECT_EQ(Row(20), HelpLineText);
  EXPECT_EQ(platform.CursorRow(), 15);
  EXPECT_EQ(platform.CursorColumn(), 1);
  EXPECT_EQ(p.console.current, Area::Edit);
}

TEST_F(EditScreenTest, StatusShowsTheBlockOnlyWhenBothMarkersAreSet) {
  SetText({"a", "b", "c"});
  e.text.SetBlockBegin({3, 2});
  ShowStatus(e);
  EXPECT_EQ(platform.Row(18).substr(68), "            ");
  e.text.SetBlockEnd({5, 3});
  ShowStatus(e);
  // Three lines of 3 bytes put the end of the text at 10, which leaves 60003 - 10 = 59993. The
  // block is shown by its line numbers, 2 and 3, not by the offsets in the markers.
  EXPECT_EQ(platform.Row(18).substr(50), " 59993 BYTES FREE     2-    3 ");
  EXPECT_EQ(platform.CursorRow(), 15) << "the cursor goes back to the text";
}

TEST_F(EditScreenTest, CursorShapeFollowsTheModeAndTheDisplay) {
  struct Case {
    Byte videoMode;
    Byte insertStart, insertEnd, overwriteStart, overwriteEnd;
  };
  for (const Case& c : {Case{3, 4, 7, 6, 7}, Case{7, 10, 13, 12, 13}}) {
    platform.SetVideoModeValue(c.videoMode);
    // The editor is opened again after the mode changes, so that the shapes are chosen for the new
    // display. The second ^B below also leaves insert mode on for the next case.
    OpenEditor(e);
    EXPECT_EQ(platform.CursorShapeStart(), c.insertStart);
    EXPECT_EQ(platform.CursorShapeEnd(), c.insertEnd);
    Press(Ctrl('B'));  // ^B
    EXPECT_EQ(platform.CursorShapeStart(), c.overwriteStart);
    EXPECT_EQ(platform.CursorShapeEnd(), c.overwriteEnd);
    EXPECT_NE(platform.Row(18).find("EDITOR IN OVR MODE"), std::string::npos);
    Press(Ctrl('B'));
    EXPECT_EQ(platform.CursorShapeStart(), c.insertStart);
  }
}

TEST_F(EditScreenTest, WindowShowsThirteenLinesAboveTheCursorLine) {
  std::vector<std::string> lines;
  for (int i = 1; i <= 20; ++i) lines.push_back("line " + std::to_string(i));
  SetText(lines);
  for (int row = 2; row <= 14; ++row) EXPECT_EQ(Row(row), "") << "nothing above line 1";
  EXPECT_EQ(Row(15), "line 1");
  PressTimes(19, Ctrl('X'));  // ^X down to line 20
  for (int row = 2; row <= 15; ++row) EXPECT_EQ(Row(row), "line " + std::to_string(row + 5));
  Press(Ctrl('E'));  // ^E
  for (int row = 2; row <= 15; ++row) EXPECT_EQ(Row(row), "line " + std::to_string(row + 4));
  EXPECT_NE(platform.Row(18).find("LINE    19"), std::string::npos);
}

TEST_F(EditScreenTest, LongLineShowsItsFirst79CharactersExceptOnTheCursorRowAtItsEnd) {
  std::string longLine;
  for (int i = 0; i < MaxLineLength; ++i) longLine += static_cast<char>('a' + i % 26);
  SetText({longLine, "short"});
  EXPECT_EQ(Row(15), longLine.substr(0, 79));
  // The cursor stands on column 254, behind the 253 characters. With 79 columns to show, the first
  // is 254 - 79 + 1 = 176, and the row holds the last 78 characters with the cursor after them.
  Press(Ctrl('Z'));  // ^Z: to the end, the row shows the tail
  EXPECT_EQ(e.CursorColumn, 254);
  EXPECT_EQ(e.FirstShownColumn, 176);
  EXPECT_EQ(Row(15), longLine.substr(175));
  EXPECT_EQ(CursorScreenColumn(), 79);
  Press(Ctrl('X'));  // ^X: the line above is shown from its start again
  EXPECT_EQ(Row(14), longLine.substr(0, 79));
  EXPECT_EQ(platform.Row(14)[79], ' ') << "column 80 stays empty";
  EXPECT_EQ(Row(15), "short");
}

}  // namespace
}  // namespace pt
