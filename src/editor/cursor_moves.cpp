// Cursor moves within the cursor line; none of them touches the stored text.
#include "editor/editing_keys.h"

namespace pt {

namespace {

// The cursor line from FirstShownColumn when that changed, then the cursor
// and the status line.
void ShowMove(EditorSession& s, uint8_t firstShownBefore) {
  s.toShow.cursorRow = s.FirstShownColumn != firstShownBefore;
  s.toShow.cursor = s.toShow.status = true;
}

// For moves that can pass many columns: the row is repainted without testing whether its shown
// part slid.
void RedrawAndShow(EditorSession& s) {
  s.toShow.cursorRow = s.toShow.cursor = s.toShow.status = true;
}

}  // namespace

void CursorLeft(EditorSession& s) {
  const uint8_t before = s.FirstShownColumn;
  DropSpaceUnderCursorAtEnd(s);
  if (s.CursorColumn > 1) --s.CursorColumn;
  // The cursor moved by one column at most, so one step is enough: with both at 5, both become 4.
  if (s.FirstShownColumn > 1 && s.FirstShownColumn > s.CursorColumn) --s.FirstShownColumn;
  ShowMove(s, before);
}

void CursorRight(EditorSession& s) {
  const uint8_t before = s.FirstShownColumn;
  const int length = s.text.LineText().size();
  // At the end of the line a space is added for the cursor to move onto: length 5 and column 5
  // become 6 and 6. On an empty line the space only fills column 1 and the cursor stays there.
  if ((s.CursorColumn == 1 && length == 0) ||
      (s.CursorColumn >= length && s.CursorColumn < MaxLineLength)) {
    s.text.AppendToLineText(Text::OfChar(' '));
    s.text.SetLineChanged(true);
  }
  if (s.CursorColumn < s.text.LineText().size() && s.CursorColumn < MaxLineLength) ++s.CursorColumn;
  if (s.CursorColumn - s.FirstShownColumn > kShownColumns - 1) ++s.FirstShownColumn;
  ShowMove(s, before);
}

void StartOfLine(EditorSession& s) {
  ResetColumn(s);
  RedrawAndShow(s);
}

void EndOfLine(EditorSession& s) {
  s.text.TrimLineText();
  s.text.SetLineChanged(true);
  // After the last character that is not a space; the spaces of the kept
  // length stay.
  int end = s.text.LineText().size();
  while (end > 0 && s.text.LineText()[end - 1] == ' ') --end;
  // A last non-space in column 5 gives 6; a blank or empty line gives 1.
  s.CursorColumn = static_cast<uint8_t>(end + 1);
  BringCursorColumnIntoView(s);
  RedrawAndShow(s);
}

void WordLeft(EditorSession& s) {
  if (s.text.LineText().empty()) return;
  auto space = [&] { return CharAt(s, s.CursorColumn) == ' '; };
  // Leaves the current word, then the spaces before it, then the previous word. In "ab cd ef"
  // column 8 goes to 6, 5 and 3, and the step after the loops brings it to 4.
  if (!space())
    while (s.CursorColumn > 1 && !space()) --s.CursorColumn;
  while (s.CursorColumn > 1 && space()) --s.CursorColumn;
  while (s.CursorColumn > 1 && !space()) --s.CursorColumn;
  if (s.CursorColumn < s.text.LineText().size() && space()) ++s.CursorColumn;
  if (s.CursorColumn < s.FirstShownColumn) s.FirstShownColumn = s.CursorColumn;
  RedrawAndShow(s);
}

void WordRight(EditorSession& s) {
  const int length = s.text.LineText().size();
  if (length == 0) return;
  auto space = [&] { return CharAt(s, s.CursorColumn) == ' '; };
  // From the last word the cursor ends on the line's last character: in "ab cd" column 1 goes to
  // 4, and from there to 5.
  if (space()) {
    while (s.CursorColumn < length && space()) ++s.CursorColumn;
  } else {
    while (s.CursorColumn < length && !space()) ++s.CursorColumn;
    while (s.CursorColumn < length && space()) ++s.CursorColumn;
  }
  if (s.CursorColumn - s.FirstShownColumn > kShownColumns - 1) BringCursorColumnIntoView(s);
  RedrawAndShow(s);
}

}  // namespace pt
