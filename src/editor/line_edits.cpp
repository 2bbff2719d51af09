// Deleting characters, joining lines and splitting them.
#include <algorithm>

#include "editor/editing_keys.h"
#include "platform/ascii.h"

namespace pt {

namespace {

// A join deletes a stored line of freedBytes and then commits the joined
// line whole (it keeps the length it has); it is refused beforehand when
// that commit could not fit, so that neither line is lost.
bool JoinFits(Program& p, const Text& joined, int freedBytes) {
  const int room = BufferLimit - Editor(p).text.End() + freedBytes;
  if (joined.size() <= room) return true;
  ShowEditorError(p, kStringTooBigText);
  return false;
}

void JoinNextLine(Program& p) {
  EditorState& e = Editor(p);
  const EditText& text = e.text;
  uint16_t next = text.Cursor().start;
  text.NextLine(next);
  if (next == text.Cursor().start) return;
  e.WorkText = text.LineAt(next);
  if (e.LineText.size() + e.WorkText.size() >= MaxLineLength + 1) return;
  if (!JoinFits(p, e.LineText + e.WorkText, next - text.Cursor().start)) return;
  e.LineText += e.WorkText;
  KeepLineLength(e);
  DeleteCurrentLine(p);
  e.LineChanged = true;
  CommitLine(p);
  RedrawCursorRow(p);
  ShowStatus(p);
}

void JoinPreviousLine(Program& p) {
  EditorState& e = Editor(p);
  EditText& text = e.text;
  if (text.Cursor().start <= 1) return;
  uint16_t previous = text.Cursor().start;
  text.PreviousLine(previous);
  e.WorkText = text.LineAt(previous);
  if (e.WorkText.size() + e.LineText.size() >= MaxLineLength + 1) return;
  if (!JoinFits(p, e.WorkText + e.LineText, text.Cursor().start - previous)) return;
  e.LineText = e.WorkText + e.LineText;
  KeepLineLength(e);
  text.SetCursor({previous, static_cast<uint16_t>(text.Cursor().lineNo - 1)});
  text.StepTopUp();
  DeleteCurrentLine(p);
  CommitLine(p);
  // The join point, or the end when the commit trimmed spaces there.
  e.CursorColumn = static_cast<uint8_t>(std::min(e.WorkText.size(), e.LineText.size()) + 1);
  BringCursorColumnIntoView(e);
  ScrollWindowDown(p);
  RedrawCursorRow(p);
  PlaceCursor(p);
  ShowStatus(p);
}

}  // namespace

void DeleteAtCursor(Program& p) {
  EditorState& e = Editor(p);
  if (e.CursorColumn <= e.LineText.size()) {
    e.LineChanged = true;
    e.LineText.Erase(e.CursorColumn - 1, 1);
    RedrawCursorRow(p);
    return;
  }
  if (e.InsertMode) JoinNextLine(p);
}

void DeleteLeft(Program& p) {
  EditorState& e = Editor(p);
  e.LineChanged = true;
  if (!e.InsertMode) {
    const uint8_t before = e.FirstShownColumn;
    Text& t = e.LineText;
    // A space at the end goes only where the line grew past its kept length.
    if (!t.empty() && e.CursorColumn == t.size() && t.back() == ' ' && t.size() > e.lineLengthKept)
      t.Truncate(t.size() - 1);
    const bool moved = e.CursorColumn > 1;
    if (moved) {
      --e.CursorColumn;
      t[e.CursorColumn - 1] = ' ';
    }
    if (e.FirstShownColumn > 1 && e.FirstShownColumn > e.CursorColumn) --e.FirstShownColumn;
    if (e.FirstShownColumn != before) {
      RedrawCursorRow(p);
    } else if (moved) {
      PlaceCursor(p);
      WriteChar(p, ' ');
    }
    PlaceCursor(p);
    ShowStatus(p);
    return;
  }
  if (e.CursorColumn > 1) {
    e.LineText.Erase(e.CursorColumn - 2, 1);
    --e.CursorColumn;
    if (e.CursorColumn < e.FirstShownColumn) e.FirstShownColumn = e.CursorColumn;
    RedrawCursorRow(p);
    PlaceCursor(p);
    ShowStatus(p);
    return;
  }
  JoinPreviousLine(p);
}

void SplitLine(Program& p) {
  EditorState& e = Editor(p);
  e.LineChanged = true;
  if (!e.InsertMode) {
    if (CommitLine(p)) MoveToNextLine(p);
    return;
  }
  e.WorkText = e.LineText;
  const uint8_t savedColumn = e.CursorColumn;
  Text& t = e.LineText;
  TrimLineText(p);
  if (e.CursorColumn > t.size() + 1) e.CursorColumn = static_cast<uint8_t>(t.size() + 1);
  while (!t.empty() && e.CursorColumn <= t.size() && CharAt(p, e.CursorColumn) == ' ')
    t.Erase(e.CursorColumn - 1, 1);
  if (e.CursorColumn > 1 && e.CursorColumn <= t.size()) {
    while (e.CursorColumn > 1 && CharAt(p, e.CursorColumn - 1) == ' ') {
      t.Erase(e.CursorColumn - 2, 1);
      --e.CursorColumn;
    }
  }
  auto refuse = [&](const char* message) {
    e.LineText = e.WorkText;
    e.CursorColumn = savedColumn;
    ShowEditorError(p, message);
  };
  if (t.size() + 2 > BufferLimit - e.text.End())
    return refuse("STRING TOO BIG TO SPLIT--MAKE IT SHORTER");
  if (e.text.CursorInBlock()) return refuse("NO LINE SPLITTING ALLOWED IF CURSOR IN MARKED BLOCK");
  t.Insert(e.CursorColumn - 1, Text(kLineEnd));
  e.LineChanged = true;
  // The two lines keep what they hold: nothing is trimmed from the second.
  const int keptBefore = e.lineLengthKept;
  KeepLineLength(e);
  if (!CommitLine(p)) {
    e.lineLengthKept = keptBefore;
    e.LineText = e.WorkText;
    e.CursorColumn = savedColumn;
    return;
  }
  t.Truncate(t.IndexOf(kCr));
  MoveToNextLine(p);
}

}  // namespace pt
