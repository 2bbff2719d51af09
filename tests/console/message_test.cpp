/*
 * Checks ShowMessage, which carries out a set of option bits as separate steps: saving the cursor,
 * choosing an area, clearing, showing text, waiting and restoring. The steps run in an order fixed
 * by the bits, not by how the caller lists them. The saved cursor lives in a record the caller
 * owns, so one call can save and a later one restore. Positions are counted within the current
 * area, so the tests compare them with the cursor's place on the screen.
 */
#include "console/console.h"
#include "support/program_fixture.h"

namespace pt {
namespace {

class MessageTest : public ProgramTest {
 protected:
  // The editor's situation: EditArea current, cursor at column 5, row 14.
  void InEditor() {
    // The area must be selected first, since GotoXY counts from the top of the current one. The
    // edit area starts on screen row 2, so its row 14 is screen row 15.
    SelectEditArea(p);
    GotoXY(p, 5, 14);
  }
};

TEST_F(MessageTest, CompleteEditorMessageOpensShowsWaitsClosesAndReturns) {
  InEditor();
  platform.PushKeys("x");
  SavedPosition pos;
  // The cursor is saved before the message area is selected and restored after the edit area is
  // back. In any other order the position would be read or applied in the wrong area.
  ShowMessage(p, Text("BLOCK NOT MARKED"),
              SaveCursor | SelectMessageAreaOption | ClearBefore | ShowText | WaitKey | ClearAfter |
                  ShowHelpLine | SelectEditAreaOption | RestoreCursor,
              pos);
  EXPECT_EQ(pos.column, 5);
  EXPECT_EQ(pos.row, 14);
  EXPECT_EQ(platform.PendingKeys(), 0u);  // the key was waited for
  EXPECT_EQ(Row(20), std::string(HelpLineText));
  EXPECT_EQ(Row(21), "");
  EXPECT_EQ(p.console.current, Area::Edit);
  EXPECT_EQ(platform.CursorColumn(), 5);
  EXPECT_EQ(platform.CursorRow(), 15);  // row 14 of the edit area
}

TEST_F(MessageTest, ShowTextTakesTwoRowsAndLeavesTheCursorAfterThePrompt) {
  SelectMessageArea(p);
  SavedPosition pos;
  ShowMessage(p, Text("BLOCK NOT MARKED"), ShowText, pos);
  EXPECT_EQ(Row(20), "PARCELTRON 1.1 - BLOCK NOT MARKED");
  EXPECT_EQ(Row(21), "Press any key to continue...");
  EXPECT_EQ(platform.CursorRow(), 21);
  // The prompt has 28 characters, which leaves the cursor at column 29.
  EXPECT_EQ(platform.CursorColumn(), 29);
}

TEST_F(MessageTest, EmptyTextWritesNothingButNewLineStillEndsTheLine) {
  SelectMessageArea(p);
  Write(p, "abc");
  SavedPosition pos;
  // An empty text suppresses the product line and the prompt alike, so ShowText does nothing and
  // NewLine alone moves the cursor from row 20 to 21.
  ShowMessage(p, Text(), ShowText | NewLine, pos);
  EXPECT_EQ(Row(20), "abc");
  EXPECT_EQ(platform.CursorRow(), 21);
  EXPECT_EQ(platform.CursorColumn(), 1);
}

TEST_F(MessageTest, StepsRunInBitOrderWhateverTheCaller) {
  // Saved in the edit area, restored in the message area (current at the end).
  InEditor();
  SavedPosition pos;
  ShowMessage(p, Text(), SaveCursor | SelectMessageAreaOption | RestoreCursor, pos);
  EXPECT_EQ(p.console.current, Area::Message);
  // Row 14 does not exist in the six-row message area: the cursor stays put.
  EXPECT_EQ(platform.CursorRow(), 20);
  // Row 2 exists in both areas, so this time the restore takes effect. It lands on screen row 21,
  // where the edit area would have given row 3.
  InEditor();
  GotoXY(p, 3, 2);
  ShowMessage(p, Text(), SaveCursor | SelectMessageAreaOption | RestoreCursor, pos);
  EXPECT_EQ(platform.CursorColumn(), 3);
  EXPECT_EQ(platform.CursorRow(), 21);  // row 2 of the message area
}

TEST_F(MessageTest, RestoreWithoutSaveUsesTheCallersEarlierRecord) {
  // Column 7 and row 3 come from the caller. Without SaveCursor the record must be used untouched.
  SavedPosition pos{7, 3};
  SelectEditArea(p);
  ShowMessage(p, Text(), RestoreCursor, pos);
  EXPECT_EQ(platform.CursorColumn(), 7);
  EXPECT_EQ(platform.CursorRow(), 4);
}

TEST_F(MessageTest, ResetToHelpLineLeavesCursorAfterIt) {
  SelectMessageArea(p);
  Write(p, "old text\r\nmore");
  SavedPosition pos;
  ShowMessage(p, Text(),
              SelectMessageAreaOption | ClearBefore | ShowHelpLine | SelectEditAreaOption, pos);
  EXPECT_EQ(Row(20), std::string(HelpLineText));
  EXPECT_EQ(Row(21), "");
  EXPECT_EQ(p.console.current, Area::Edit);
  // The edit area is left out this time, so the cursor stays where the help line ended: column 77
  // after its 76 characters.
  ShowMessage(p, Text(), SelectMessageAreaOption | ClearBefore | ShowHelpLine, pos);
  EXPECT_EQ(platform.CursorRow(), 20);
  EXPECT_EQ(platform.CursorColumn(), 77);
}

TEST_F(MessageTest, FullScreenMessageClearsShowsAndWaits) {
  SelectFullScreenArea(p);
  Write(p, "menu text");
  platform.PushKeys(" ");
  SavedPosition pos;
  // No area option is given, so the message appears in the current area, at the top of the full
  // screen. Without ClearAfter it is still there after the key.
  ShowMessage(p, Text("NO FILES"), ClearBefore | ShowText | WaitKey, pos);
  EXPECT_EQ(Row(1), "PARCELTRON 1.1 - NO FILES");
  EXPECT_EQ(Row(2), "Press any key to continue...");
  EXPECT_EQ(platform.PendingKeys(), 0u);
}

}  // namespace
}  // namespace pt
