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
  const EditText& text = e.text;
  line += PaddedNumber(text.Cursor().lineNo, 6);
  line += " COLUMN";
  line += PaddedNumber(e.CursorColumn, 4);
  line += " EDITOR IN ";
  line += e.InsertMode ? "INS" : "OVR";
  line += " MODE";
  line += PaddedNumber(text.Free(), 6);
  line += " BYTES FREE ";
  if (text.BlockMarked()) {
    line += PaddedNumber(text.BlockBegin().lineNo, 5);
    line += "-";
    line += PaddedNumber(text.BlockEnd().lineNo, 5);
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
  const EditText& text = TextOf(p);
  ClearArea(p);
  uint16_t line = text.Cursor().start;
  int row = CursorRow;
  while (line > text.Top() && row > 1) {
    GotoXY(p, 1, row);
    Write(p, FirstShown(text.LineAt(line)));
    text.PreviousLine(line);
    --row;
  }
  GotoXY(p, 1, row);
  Write(p, FirstShown(text.LineAt(text.Top())));
  GotoXY(p, 1, CursorRow);
}

void ScrollWindowDown(Program& p) {
  const EditText& text = TextOf(p);
  InsertTopRow(p);
  if (text.Cursor().lineNo > CursorRow - 1) {
    GotoXY(p, 1, 1);
    Write(p, FirstShown(text.LineAt(text.Top())));
  }
  GotoXY(p, 1, CursorRow);
  if (text.Cursor().lineNo == 1) {
    Write(p, FirstShown(text.LineAt(1)));
    WriteChar(p, kCr);
  }
}

void ScrollWindowUp(Program& p) {
  EditorState& e = Editor(p);
  const EditText& text = e.text;
  // The row above shows the line just left as it is stored, which is what
  // LineText holds unless a refused commit gave up its change.
  uint16_t left = text.Cursor().start;
  text.PreviousLine(left);
  GotoXY(p, 1, CursorRow);
  BlankRow(p);
  Write(p, FirstShown(text.LineAt(left)));
  WriteLineEnd(p);
  FetchCursorLine(p);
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
  EditText& text = TextOf(p);
  uint16_t top = text.Cursor().start;
  for (int i = 0; i < CursorRow - 1; ++i) text.PreviousLine(top);
  text.SetTop(top);
}

}  // namespace pt
