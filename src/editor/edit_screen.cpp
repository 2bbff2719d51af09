// The editor's screen: frame, status line and the text window.
#include "editor/edit_screen.h"

#include "platform/ascii.h"

namespace pt {

namespace {

std::string_view FirstShown(const Text& line) { return line.view().substr(0, kShownColumns); }

std::string TitleBar(std::string_view name) {
  return std::string(36, '_') + std::string(name) + std::string(36, '_');
}

}  // namespace

void StartEditor(Program& p) {
  ClearText(p);
  SelectFullScreenArea(p);
  ClearArea(p);
  Write(p, TitleBar("_EDIT__"));
  GotoXY(p, 1, kScreenLayout.statusTitleRow);
  Write(p, TitleBar("STATUS_"));
  GotoXY(p, 1, kScreenLayout.outputTitleRow);
  Write(p, TitleBar("OUTPUT_"));
  GotoXY(p, 1, kScreenLayout.message.top);
  Write(p, HelpLineText);
  ShowStatus(p);
  SelectEditArea(p);
  SetEditCursorShape(p);
  GotoXY(p, 1, CursorRow);
}

void ShowStatus(Program& p) {
  const EditorState& e = Editor(p);
  Byte column = 1, row = 1;
  GetCursorPosition(p, column, row);
  SelectStatusArea(p);
  Text line("\rCURSOR AT LINE");
  line += PaddedNumber(e.text.cursor.lineNo, 6);
  line += " COLUMN";
  line += PaddedNumber(e.CursorColumn, 4);
  line += " EDITOR IN ";
  line += e.InsertMode ? "INS" : "OVR";
  line += " MODE";
  line += PaddedNumber(BufferLimit - e.text.End(), 6);
  line += " BYTES FREE ";
  if (e.text.blockBegin.start != 0 && e.text.blockEnd.start != 0) {
    line += PaddedNumber(e.text.blockBegin.lineNo, 5);
    line += "-";
    line += PaddedNumber(e.text.blockEnd.lineNo, 5);
  } else {
    line += "           ";
  }
  Write(p, line);
  SelectEditArea(p);
  GotoXY(p, column, row);
}

void RedrawCursorRow(Program& p) {
  Byte column = 1, row = 1;
  GetCursorPosition(p, column, row);
  BlankRow(p);
  const EditorState& e = Editor(p);
  Write(p, e.LineText.Sub(e.FirstShownColumn - 1, kShownColumns));
  GotoXY(p, column, row);
}

void RedrawWindow(Program& p) {
  const EditorState& e = Editor(p);
  ClearArea(p);
  uint16_t line = e.text.cursor.start;
  int row = CursorRow;
  while (line > e.text.top && row > 1) {
    GotoXY(p, 1, row);
    Write(p, FirstShown(TextOf(p).LineAt(line)));
    TextOf(p).PreviousLine(line);
    --row;
  }
  GotoXY(p, 1, row);
  Write(p, FirstShown(TextOf(p).LineAt(e.text.top)));
  GotoXY(p, 1, CursorRow);
}

void ScrollWindowDown(Program& p) {
  const EditorState& e = Editor(p);
  InsertTopRow(p);
  if (e.text.cursor.lineNo > CursorRow - 1) {
    GotoXY(p, 1, 1);
    Write(p, FirstShown(TextOf(p).LineAt(e.text.top)));
  }
  GotoXY(p, 1, CursorRow);
  if (e.text.cursor.lineNo == 1) {
    Write(p, FirstShown(TextOf(p).LineAt(1)));
    WriteChar(p, kCr);
  }
}

void ScrollWindowUp(Program& p) {
  EditorState& e = Editor(p);
  // The row above shows the line just left as it is stored, which is what
  // LineText holds unless a refused commit gave up its change.
  uint16_t left = e.text.cursor.start;
  TextOf(p).PreviousLine(left);
  GotoXY(p, 1, CursorRow);
  BlankRow(p);
  Write(p, FirstShown(TextOf(p).LineAt(left)));
  WriteLineEnd(p);
  e.LineText = TextOf(p).LineAt(e.text.cursor.start);
  Write(p, FirstShown(e.LineText));
  WriteChar(p, kCr);
}

void PlaceCursor(Program& p) {
  const EditorState& e = Editor(p);
  GotoXY(p, e.CursorColumn - e.FirstShownColumn + 1, CursorRow);
}

void SetEditCursorShape(Program& p) {
  const bool monochrome = (SaveVideoMode(p) & 0xFF) == 7;
  const Byte end = monochrome ? 13 : 7;
  const Byte start = static_cast<Byte>(end - (Editor(p).InsertMode ? 3 : 1));
  SetCursorShape(p, start, end);
}

void PutCursorLineOnCursorRow(Program& p) {
  EditorState& e = Editor(p);
  e.text.top = e.text.cursor.start;
  for (int i = 0; i < CursorRow - 1; ++i) TextOf(p).PreviousLine(e.text.top);
}

}  // namespace pt
