// The cursor line's working copy and the editor's state around the text.
#include "editor/editor_state.h"

#include "mailer/mailer.h"
#include "platform/ascii.h"

namespace pt {

namespace {

bool HoldsLineEnd(const Text& t) {
  for (int i = 0; i + 1 < t.size(); ++i)
    if (t[i] == kCr && t[i + 1] == kLf) return true;
  return false;
}

// Trailing spaces that a commit removes can leave the cursor past the end;
// true when the cursor was moved back to the line.
bool KeepCursorOnLine(EditorState& e) {
  if (HoldsLineEnd(e.LineText) || e.CursorColumn <= e.LineText.size() + 1) return false;
  e.CursorColumn = static_cast<uint8_t>(e.LineText.size() + 1);
  if (e.FirstShownColumn > e.CursorColumn) BringCursorColumnIntoView(e);
  return true;
}

}  // namespace

void ClearText(EditorSession& s) {
  s.text.Clear();
  s.EditFileName.clear();
  s.LineText.clear();
  s.lineLengthKept = 0;
  s.WorkText.clear();
  s.FindText.clear();
  s.ReplaceText.clear();
  ResetEditState(s);
}

void ResetEditState(EditorSession& s) {
  ResetColumn(s);
  s.text.ResetMarks();
  s.InsertMode = true;
  s.LineChanged = false;
}

void ResetColumn(EditorSession& s) {
  s.CursorColumn = 1;
  s.FirstShownColumn = 1;
}

void FetchCursorLine(EditorSession& s) {
  s.LineText = s.text.LineAt(s.text.Cursor().start);
  KeepLineLength(s);
}

void TrimLineText(EditorSession& s) {
  Text& t = s.LineText;
  int n = t.size();
  while (n > s.lineLengthKept && t[n - 1] == ' ') --n;
  t.Truncate(n);
}

CommitResult StoreLineText(EditorSession& s) {
  if (!s.LineChanged) return {};
  TrimLineText(s);
  s.LineChanged = false;
  EditText& t = s.text;
  const uint16_t start = t.Cursor().start;
  // The whole line must fit in the free bytes, not only its growth.
  if (s.LineText.size() > t.Free()) return {false, KeepCursorOnLine(s)};
  t.Replace(start, t.LineEndAt(start) - start, s.LineText.data(),
            static_cast<uint32_t>(s.LineText.size()));
  return {true, KeepCursorOnLine(s)};
}

void BringCursorColumnIntoView(EditorState& e) {
  e.FirstShownColumn = static_cast<uint8_t>(
      e.CursorColumn > kShownColumns ? e.CursorColumn - (kShownColumns - 1) : 1);
}

Byte CharAt(const EditorSession& s, int column) {
  const Text& t = s.LineText;
  return column >= 1 && column <= t.size() ? t[column - 1] : Byte(' ');
}

void DeleteCurrentLine(EditorSession& s) {
  EditText& t = s.text;
  const uint16_t start = t.Cursor().start;
  uint16_t next = start;
  t.NextLine(next);
  if (next == start) return t.EndWithEmptyLine(start);
  // A block of exactly this line goes with it.
  const bool blockIsThisLine = t.BlockBegin().start == start && t.BlockEnd().start == start;
  t.Erase(start, next - start);
  if (blockIsThisLine) t.UnmarkBlock();
}

}  // namespace pt
