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

void ClearText(Program& p) {
  EditorState& e = Editor(p);
  e.text.Clear();
  e.EditFileName.clear();
  e.LineText.clear();
  e.lineLengthKept = 0;
  e.WorkText.clear();
  e.FindText.clear();
  e.ReplaceText.clear();
  ResetEditState(p);
}

void ResetEditState(Program& p) {
  EditorState& e = Editor(p);
  ResetColumn(p);
  e.text.ResetMarks();
  e.InsertMode = true;
  e.LineChanged = false;
}

void ResetColumn(Program& p) {
  Editor(p).CursorColumn = 1;
  Editor(p).FirstShownColumn = 1;
}

void FetchCursorLine(Program& p) {
  EditorState& e = Editor(p);
  e.LineText = e.text.LineAt(e.text.Cursor().start);
  KeepLineLength(e);
}

void TrimLineText(Program& p) {
  EditorState& e = Editor(p);
  Text& t = e.LineText;
  int n = t.size();
  while (n > e.lineLengthKept && t[n - 1] == ' ') --n;
  t.Truncate(n);
}

CommitResult StoreLineText(Program& p) {
  EditorState& e = Editor(p);
  if (!e.LineChanged) return {};
  TrimLineText(p);
  e.LineChanged = false;
  EditText& t = e.text;
  const uint16_t start = t.Cursor().start;
  // The whole line must fit in the free bytes, not only its growth.
  if (e.LineText.size() > t.Free()) return {false, KeepCursorOnLine(e)};
  t.Replace(start, t.LineEndAt(start) - start, e.LineText.data(),
            static_cast<uint32_t>(e.LineText.size()));
  return {true, KeepCursorOnLine(e)};
}

void BringCursorColumnIntoView(EditorState& e) {
  e.FirstShownColumn = static_cast<uint8_t>(
      e.CursorColumn > kShownColumns ? e.CursorColumn - (kShownColumns - 1) : 1);
}

Byte CharAt(const Program& p, int column) {
  const Text& t = Editor(p).LineText;
  return column >= 1 && column <= t.size() ? t[column - 1] : Byte(' ');
}

void DeleteCurrentLine(Program& p) {
  EditText& t = TextOf(p);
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
