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
  const Text& line = e.text.LineText();
  if (HoldsLineEnd(line) || e.CursorColumn <= line.size() + 1) return false;
  e.CursorColumn = static_cast<uint8_t>(line.size() + 1);
  if (e.FirstShownColumn > e.CursorColumn) BringCursorColumnIntoView(e);
  return true;
}

}  // namespace

void ClearText(EditorState& e) {
  e.text.Clear();
  e.EditFileName.clear();
  e.text.SetLineText(Text());
  e.text.SetLineLengthKept(0);
  e.WorkText.clear();
  e.FindText.clear();
  e.ReplaceText.clear();
  ResetEditState(e);
}

void ResetEditState(EditorState& e) {
  ResetColumn(e);
  e.text.ResetMarks();
  e.InsertMode = true;
  e.text.SetLineChanged(false);
}

void ResetColumn(EditorState& e) {
  e.CursorColumn = 1;
  e.FirstShownColumn = 1;
}

void FetchCursorLine(EditorState& e) { e.text.FetchLineText(); }

CommitResult StoreLineText(EditorState& e) {
  EditText& t = e.text;
  if (!t.LineChanged()) return {};
  t.TrimLineText();
  t.SetLineChanged(false);
  const bool stored = t.StoreLineText();
  return {stored, KeepCursorOnLine(e)};
}

void DropSpaceUnderCursorAtEnd(EditorState& e) {
  const Text& t = e.text.LineText();
  if (!t.empty() && e.CursorColumn == t.size() && t.back() == ' ' &&
      t.size() > e.text.LineLengthKept()) {
    e.text.TruncateLineText(t.size() - 1);
    e.text.SetLineChanged(true);
  }
}

void BringCursorColumnIntoView(EditorState& e) {
  e.FirstShownColumn = static_cast<uint8_t>(
      e.CursorColumn > kShownColumns ? e.CursorColumn - (kShownColumns - 1) : 1);
}

void DeleteCurrentLine(EditorState& e) {
  EditText& t = e.text;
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
