// Deleting characters, joining lines and splitting them.
#include <algorithm>

#include "editor/editing_keys.h"
#include "platform/ascii.h"

namespace pt {

namespace {

// A join deletes a stored line of freedBytes and then commits the joined
// line whole (it keeps the length it has); it is refused beforehand when
// that commit could not fit, so that neither line is lost.
bool JoinFits(EditorSession& s, const Text& joined, int freedBytes) {
  const int room = BufferLimit - s.text.End() + freedBytes;
  if (joined.size() <= room) return true;
  ShowEditorError(s, kStringTooBigText);
  return false;
}

void JoinNextLine(EditorSession& s) {
  const EditText& text = s.text;
  uint16_t next = text.Cursor().start;
  text.NextLine(next);
  if (next == text.Cursor().start) return;
  s.WorkText = text.LineAt(next);
  if (s.LineText.size() + s.WorkText.size() >= MaxLineLength + 1) return;
  if (!JoinFits(s, s.LineText + s.WorkText, next - text.Cursor().start)) return;
  s.LineText += s.WorkText;
  KeepLineLength(s);
  DeleteCurrentLine(s);
  s.LineChanged = true;
  CommitLine(s);
  RedrawCursorRow(s);
  ShowStatus(s);
}

void JoinPreviousLine(EditorSession& s) {
  EditText& text = s.text;
  if (text.Cursor().start <= 1) return;
  uint16_t previous = text.Cursor().start;
  text.PreviousLine(previous);
  s.WorkText = text.LineAt(previous);
  if (s.WorkText.size() + s.LineText.size() >= MaxLineLength + 1) return;
  if (!JoinFits(s, s.WorkText + s.LineText, text.Cursor().start - previous)) return;
  s.LineText = s.WorkText + s.LineText;
  KeepLineLength(s);
  text.SetCursor({previous, static_cast<uint16_t>(text.Cursor().lineNo - 1)});
  text.StepTopUp();
  DeleteCurrentLine(s);
  CommitLine(s);
  // The join point, or the end when the commit trimmed spaces there.
  s.CursorColumn = static_cast<uint8_t>(std::min(s.WorkText.size(), s.LineText.size()) + 1);
  BringCursorColumnIntoView(s);
  ScrollWindowDown(s);
  RedrawCursorRow(s);
  PlaceCursor(s);
  ShowStatus(s);
}

}  // namespace

void DeleteAtCursor(EditorSession& s) {
  if (s.CursorColumn <= s.LineText.size()) {
    s.LineChanged = true;
    s.LineText.Erase(s.CursorColumn - 1, 1);
    RedrawCursorRow(s);
    return;
  }
  if (s.InsertMode) JoinNextLine(s);
}

void DeleteLeft(EditorSession& s) {
  s.LineChanged = true;
  if (!s.InsertMode) {
    const uint8_t before = s.FirstShownColumn;
    Text& t = s.LineText;
    // A space at the end goes only where the line grew past its kept length.
    if (!t.empty() && s.CursorColumn == t.size() && t.back() == ' ' && t.size() > s.lineLengthKept)
      t.Truncate(t.size() - 1);
    const bool moved = s.CursorColumn > 1;
    if (moved) {
      --s.CursorColumn;
      t[s.CursorColumn - 1] = ' ';
    }
    if (s.FirstShownColumn > 1 && s.FirstShownColumn > s.CursorColumn) --s.FirstShownColumn;
    if (s.FirstShownColumn != before) {
      RedrawCursorRow(s);
    } else if (moved) {
      PlaceCursor(s);
      WriteChar(s.program, ' ');
    }
    PlaceCursor(s);
    ShowStatus(s);
    return;
  }
  if (s.CursorColumn > 1) {
    s.LineText.Erase(s.CursorColumn - 2, 1);
    --s.CursorColumn;
    if (s.CursorColumn < s.FirstShownColumn) s.FirstShownColumn = s.CursorColumn;
    RedrawCursorRow(s);
    PlaceCursor(s);
    ShowStatus(s);
    return;
  }
  JoinPreviousLine(s);
}

void SplitLine(EditorSession& s) {
  s.LineChanged = true;
  if (!s.InsertMode) {
    if (CommitLine(s)) MoveToNextLine(s);
    return;
  }
  s.WorkText = s.LineText;
  const uint8_t savedColumn = s.CursorColumn;
  Text& t = s.LineText;
  TrimLineText(s);
  if (s.CursorColumn > t.size() + 1) s.CursorColumn = static_cast<uint8_t>(t.size() + 1);
  while (!t.empty() && s.CursorColumn <= t.size() && CharAt(s, s.CursorColumn) == ' ')
    t.Erase(s.CursorColumn - 1, 1);
  if (s.CursorColumn > 1 && s.CursorColumn <= t.size()) {
    while (s.CursorColumn > 1 && CharAt(s, s.CursorColumn - 1) == ' ') {
      t.Erase(s.CursorColumn - 2, 1);
      --s.CursorColumn;
    }
  }
  auto refuse = [&](const char* message) {
    s.LineText = s.WorkText;
    s.CursorColumn = savedColumn;
    ShowEditorError(s, message);
  };
  if (t.size() + 2 > BufferLimit - s.text.End())
    return refuse("STRING TOO BIG TO SPLIT--MAKE IT SHORTER");
  if (s.text.CursorInBlock()) return refuse("NO LINE SPLITTING ALLOWED IF CURSOR IN MARKED BLOCK");
  t.Insert(s.CursorColumn - 1, Text(kLineEnd));
  s.LineChanged = true;
  // The two lines keep what they hold: nothing is trimmed from the second.
  const int keptBefore = s.lineLengthKept;
  KeepLineLength(s);
  if (!CommitLine(s)) {
    s.lineLengthKept = keptBefore;
    s.LineText = s.WorkText;
    s.CursorColumn = savedColumn;
    return;
  }
  t.Truncate(t.IndexOf(kCr));
  MoveToNextLine(s);
}

}  // namespace pt
