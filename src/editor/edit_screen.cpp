// The editor's screen: frame, status line and the text window.
#include "editor/edit_screen.h"

#include "platform/ascii.h"

namespace pt {

namespace {

std::string_view FirstShown(const Text& line) { return line.view().substr(0, kShownColumns); }

// The names passed in are padded to 7 characters, so each bar is 36 + 7 + 36 = 79 long.
std::string TitleBar(std::string_view name) {
  return std::string(36, '_') + std::string(name) + std::string(36, '_');
}

}  // namespace

void StartEditor(EditorSession& s) {
  ClearText(s);
  SelectFullScreenArea(s.program);
  ClearArea(s.program);
  Write(s.program, TitleBar("_EDIT__"));
  GotoXY(s.program, 1, kScreenLayout.statusTitleRow);
  Write(s.program, TitleBar("STATUS_"));
  GotoXY(s.program, 1, kScreenLayout.outputTitleRow);
  Write(s.program, TitleBar("OUTPUT_"));
  GotoXY(s.program, 1, kScreenLayout.message.top);
  Write(s.program, HelpLineText);
  ShowStatus(s);
  SelectEditArea(s.program);
  SetEditCursorShape(s);
  // ShowStatus put back the position left by drawing the frame, so the cursor is set last.
  GotoXY(s.program, 1, CursorRow);
}

// The position is read before the area changes and restored in the edit area, so call this with
// the edit area selected.
void ShowStatus(EditorSession& s) {
  Byte column = 1, row = 1;
  GetCursorPosition(s.program, column, row);
  SelectStatusArea(s.program);
  Text line("\rCURSOR AT LINE");
  const EditText& text = s.text;
  line += PaddedNumber(text.Cursor().lineNo, 6);
  line += " COLUMN";
  line += PaddedNumber(s.CursorColumn, 4);
  line += " EDITOR IN ";
  line += s.InsertMode ? "INS" : "OVR";
  line += " MODE";
  line += PaddedNumber(text.Free(), 6);
  line += " BYTES FREE ";
  if (text.BlockMarked()) {
    line += PaddedNumber(text.BlockBegin().lineNo, 5);
    line += "-";
    line += PaddedNumber(text.BlockEnd().lineNo, 5);
  } else {
    // As wide as the two numbers and the hyphen (5 + 1 + 5), so it wipes the range of a block no
    // longer marked.
    line += "           ";
  }
  Write(s.program, line);
  SelectEditArea(s.program);
  GotoXY(s.program, column, row);
}

// Paints the row the cursor is on, so the cursor must already be on CursorRow. LineText includes
// typing not yet stored.
void RedrawCursorRow(EditorSession& s) {
  Byte column = 1, row = 1;
  GetCursorPosition(s.program, column, row);
  BlankRow(s.program);
  Write(s.program, s.text.LineText().Sub(s.FirstShownColumn - 1, kShownColumns));
  GotoXY(s.program, column, row);
}

void RedrawWindow(EditorSession& s) {
  const EditText& text = s.text;
  ClearArea(s.program);
  uint16_t line = text.Cursor().start;
  int row = CursorRow;
  while (line > text.Top() && row > 1) {
    GotoXY(s.program, 1, row);
    Write(s.program, FirstShown(text.LineAt(line)));
    text.PreviousLine(line);
    --row;
  }
  GotoXY(s.program, 1, row);
  Write(s.program, FirstShown(text.LineAt(text.Top())));
  GotoXY(s.program, 1, CursorRow);
}

void ScrollWindowDown(EditorSession& s) {
  const EditText& text = s.text;
  InsertTopRow(s.program);
  // Only from line number CursorRow on is there a text line for row 1; before that the inserted
  // row stays blank.
  if (text.Cursor().lineNo > CursorRow - 1) {
    GotoXY(s.program, 1, 1);
    Write(s.program, FirstShown(text.LineAt(text.Top())));
  }
  GotoXY(s.program, 1, CursorRow);
  if (text.Cursor().lineNo == 1) {
    Write(s.program, FirstShown(text.LineAt(1)));
    WriteChar(s.program, kCr);
  }
}

void ScrollWindowUp(EditorSession& s) {
  const EditText& text = s.text;
  // The row above shows the line just left as it is stored, which is what
  // LineText holds unless a refused commit gave up its change.
  uint16_t left = text.Cursor().start;
  text.PreviousLine(left);
  GotoXY(s.program, 1, CursorRow);
  BlankRow(s.program);
  Write(s.program, FirstShown(text.LineAt(left)));
  // The line end scrolls the window, so the new cursor line is written on CursorRow again.
  WriteLineEnd(s.program);
  Write(s.program, FirstShown(s.text.LineText()));
  WriteChar(s.program, kCr);
}

// The order matters: the window is drawn from stored text, then the cursor row goes over it from
// LineText, and the status comes last because it keeps the cursor where PlaceCursor put it.
void ShowChanges(EditorSession& s) {
  const ChangesToShow changes = s.toShow;
  s.toShow = {};
  if (changes.window) RedrawWindow(s);
  if (changes.scrollDown) ScrollWindowDown(s);
  if (changes.scrollUp) ScrollWindowUp(s);
  if (changes.cursorRow) RedrawCursorRow(s);
  if (changes.cursor) PlaceCursor(s);
  if (changes.status) ShowStatus(s);
}

void PlaceCursor(EditorSession& s) {
  // Column 12 with FirstShownColumn 5 lands on screen column 8.
  GotoXY(s.program, s.CursorColumn - s.FirstShownColumn + 1, CursorRow);
}

void SetEditCursorShape(EditorSession& s) {
  const bool monochrome = (SaveVideoMode(s.program) & 0xFF) == 7;
  const Byte end = monochrome ? 13 : 7;
  // Insert mode gives the taller cursor: 10 to 13 on monochrome and 4 to 7 otherwise, against 12
  // to 13 and 6 to 7 for overwrite.
  const Byte start = static_cast<Byte>(end - (s.InsertMode ? 3 : 1));
  SetCursorShape(s.program, start, end);
}

void PutCursorLineOnCursorRow(EditorSession& s) {
  EditText& text = s.text;
  uint16_t top = text.Cursor().start;
  // There is no test for the first line here; near the start of the text the loop relies on
  // PreviousLine to stay there.
  for (int i = 0; i < CursorRow - 1; ++i) text.PreviousLine(top);
  text.SetTop(top);
}

}  // namespace pt
