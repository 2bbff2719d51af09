// The editor's screen: frame, status line and the text window.
#include "editor/edit_screen.h"

#include "platform/ascii.h"

namespace pt {

namespace {

std::string_view FirstShown(const Text& line) {
  return line.view().substr(0, ShownColumns);
}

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
  const EditorState& e = p.editor;
  Byte column = 1, row = 1;
  GetCursorPosition(p, column, row);
  SelectStatusArea(p);
  Text line("\rCURSOR AT LINE");
  line += PaddedNumber(e.CurLineNo, 6);
  line += " COLUMN";
  line += PaddedNumber(e.CursorColumn, 4);
  line += " EDITOR IN ";
  line += e.InsertMode ? "INS" : "OVR";
  line += " MODE";
  line += PaddedNumber(BufferLimit - e.TextEnd, 6);
  line += " BYTES FREE ";
  if (e.BlockBegin != 0 && e.BlockEnd != 0) {
    line += PaddedNumber(e.BlockBeginLineNo, 5);
    line += "-";
    line += PaddedNumber(e.BlockEndLineNo, 5);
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
  const EditorState& e = p.editor;
  Write(p, e.LineText.Sub(e.FirstShownColumn - 1, ShownColumns));
  GotoXY(p, column, row);
}

void RedrawWindow(Program& p) {
  const EditorState& e = p.editor;
  ClearArea(p);
  uint16_t line = e.CurLineStart;
  int row = CursorRow;
  while (line > e.TopLineStart && row > 1) {
    GotoXY(p, 1, row);
    Write(p, FirstShown(LineAt(p, line)));
    PreviousLine(p, line);
    --row;
  }
  GotoXY(p, 1, row);
  Write(p, FirstShown(LineAt(p, e.TopLineStart)));
  GotoXY(p, 1, CursorRow);
}

void ScrollWindowDown(Program& p) {
  const EditorState& e = p.editor;
  InsertTopRow(p);
  if (e.CurLineNo > CursorRow - 1) {
    GotoXY(p, 1, 1);
    Write(p, FirstShown(LineAt(p, e.TopLineStart)));
  }
  GotoXY(p, 1, CursorRow);
  if (e.CurLineNo == 1) {
    Write(p, FirstShown(LineAt(p, 1)));
    WriteChar(p, kCr);
  }
}

void ScrollWindowUp(Program& p) {
  EditorState& e = p.editor;
  // The row above shows the line just left as it is stored, which is what
  // LineText holds unless a refused commit gave up its change.
  uint16_t left = e.CurLineStart;
  PreviousLine(p, left);
  GotoXY(p, 1, CursorRow);
  BlankRow(p);
  Write(p, FirstShown(LineAt(p, left)));
  WriteLineEnd(p);
  e.LineText = LineAt(p, e.CurLineStart);
  Write(p, FirstShown(e.LineText));
  WriteChar(p, kCr);
}

void PlaceCursor(Program& p) {
  const EditorState& e = p.editor;
  GotoXY(p, e.CursorColumn - e.FirstShownColumn + 1, CursorRow);
}

void SetEditCursorShape(Program& p) {
  const bool monochrome = (SaveVideoMode(p) & 0xFF) == 7;
  const Byte end = monochrome ? 13 : 7;
  const Byte start = static_cast<Byte>(end - (p.editor.InsertMode ? 3 : 1));
  SetCursorShape(p, start, end);
}

void PutCursorLineOnCursorRow(Program& p) {
  EditorState& e = p.editor;
  e.TopLineStart = e.CurLineStart;
  for (int i = 0; i < CursorRow - 1; ++i) PreviousLine(p, e.TopLineStart);
}

}  // namespace pt
