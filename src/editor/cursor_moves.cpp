// Cursor moves within the cursor line; none of them touches the stored text.
#include "editor/editing_keys.h"

namespace pt {

namespace {

// Shows the cursor line from FirstShownColumn when that changed, then the
// cursor and the status line.
void ShowMove(Program& p, uint8_t firstShownBefore) {
  if (Editor(p).FirstShownColumn != firstShownBefore) RedrawCursorRow(p);
  PlaceCursor(p);
  ShowStatus(p);
}

void RedrawAndShow(Program& p) {
  RedrawCursorRow(p);
  PlaceCursor(p);
  ShowStatus(p);
}

// A space typed at the end of the line and then left behind is dropped,
// where the line grew past its kept length.
void DropSpaceUnderCursorAtEnd(Program& p) {
  EditorState& e = Editor(p);
  Text& t = e.LineText;
  if (!t.empty() && e.CursorColumn == t.size() && t.back() == ' ' && t.size() > e.lineLengthKept) {
    t.Truncate(t.size() - 1);
    e.LineChanged = true;
  }
}

}  // namespace

void CursorLeft(Program& p) {
  EditorState& e = Editor(p);
  const uint8_t before = e.FirstShownColumn;
  DropSpaceUnderCursorAtEnd(p);
  if (e.CursorColumn > 1) --e.CursorColumn;
  if (e.FirstShownColumn > 1 && e.FirstShownColumn > e.CursorColumn) --e.FirstShownColumn;
  ShowMove(p, before);
}

void CursorRight(Program& p) {
  EditorState& e = Editor(p);
  const uint8_t before = e.FirstShownColumn;
  const int length = e.LineText.size();
  if ((e.CursorColumn == 1 && length == 0) ||
      (e.CursorColumn >= length && e.CursorColumn < MaxLineLength)) {
    e.LineText.push_back(' ');
    e.LineChanged = true;
  }
  if (e.CursorColumn < e.LineText.size() && e.CursorColumn < MaxLineLength) ++e.CursorColumn;
  if (e.CursorColumn - e.FirstShownColumn > kShownColumns - 1) ++e.FirstShownColumn;
  ShowMove(p, before);
}

void StartOfLine(Program& p) {
  ResetColumn(p);
  RedrawAndShow(p);
}

void EndOfLine(Program& p) {
  EditorState& e = Editor(p);
  TrimLineText(p);
  e.LineChanged = true;
  // After the last character that is not a space; the spaces of the kept
  // length stay.
  int end = e.LineText.size();
  while (end > 0 && e.LineText[end - 1] == ' ') --end;
  e.CursorColumn = static_cast<uint8_t>(end + 1);
  BringCursorColumnIntoView(e);
  RedrawAndShow(p);
}

void WordLeft(Program& p) {
  EditorState& e = Editor(p);
  if (e.LineText.empty()) return;
  auto space = [&] { return CharAt(p, e.CursorColumn) == ' '; };
  if (!space())
    while (e.CursorColumn > 1 && !space()) --e.CursorColumn;
  while (e.CursorColumn > 1 && space()) --e.CursorColumn;
  while (e.CursorColumn > 1 && !space()) --e.CursorColumn;
  if (e.CursorColumn < e.LineText.size() && space()) ++e.CursorColumn;
  if (e.CursorColumn < e.FirstShownColumn) e.FirstShownColumn = e.CursorColumn;
  RedrawAndShow(p);
}

void WordRight(Program& p) {
  EditorState& e = Editor(p);
  const int length = e.LineText.size();
  if (length == 0) return;
  auto space = [&] { return CharAt(p, e.CursorColumn) == ' '; };
  if (space()) {
    while (e.CursorColumn < length && space()) ++e.CursorColumn;
  } else {
    while (e.CursorColumn < length && !space()) ++e.CursorColumn;
    while (e.CursorColumn < length && space()) ++e.CursorColumn;
  }
  if (e.CursorColumn - e.FirstShownColumn > kShownColumns - 1) BringCursorColumnIntoView(e);
  RedrawAndShow(p);
}

}  // namespace pt
