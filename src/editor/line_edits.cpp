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
  if (s.text.LineText().size() + s.WorkText.size() >= MaxLineLength + 1) return;
  if (!JoinFits(s, s.text.LineText() + s.WorkText, next - text.Cursor().start)) return;
  s.text.AppendToLineText(s.WorkText);
  s.text.KeepLineLength();
  DeleteCurrentLine(s);
  s.text.SetLineChanged(true);
  CommitLine(s);
  s.toShow.cursorRow = s.toShow.status = true;
}

void JoinPreviousLine(EditorSession& s) {
  EditText& text = s.text;
  if (text.Cursor().start <= 1) return;
  uint16_t previous = text.Cursor().start;
  text.PreviousLine(previous);
  s.WorkText = text.LineAt(previous);
  if (s.WorkText.size() + s.text.LineText().size() >= MaxLineLength + 1) return;
  if (!JoinFits(s, s.WorkText + s.text.LineText(), text.Cursor().start - previous)) return;
  s.text.SetLineText(s.WorkText + s.text.LineText());
  s.text.KeepLineLength();
  text.SetCursor({previous, static_cast<uint16_t>(text.Cursor().lineNo - 1)});
  text.StepTopUp();
  DeleteCurrentLine(s);
  CommitLine(s);
  // The join point, or the end when the commit trimmed spaces there.
  s.CursorColumn = static_cast<uint8_t>(std::min(s.WorkText.size(), s.text.LineText().size()) + 1);
  BringCursorColumnIntoView(s);
  s.toShow = {.scrollDown = true, .cursorRow = true, .cursor = true, .status = true};
}

}  // namespace

void DeleteAtCursor(EditorSession& s) {
  if (s.CursorColumn <= s.text.LineText().size()) {
    s.text.SetLineChanged(true);
    s.text.EraseFromLineText(s.CursorColumn - 1, 1);
    s.toShow.cursorRow = true;
    return;
  }
  if (s.InsertMode) JoinNextLine(s);
}

void DeleteLeft(EditorSession& s) {
  s.text.SetLineChanged(true);
  if (!s.InsertMode) {
    const uint8_t before = s.FirstShownColumn;
    DropSpaceUnderCursorAtEnd(s);
    const bool moved = s.CursorColumn > 1;
    if (moved) {
      --s.CursorColumn;
      s.text.SetLineTextChar(s.CursorColumn - 1, ' ');
    }
    if (s.FirstShownColumn > 1 && s.FirstShownColumn > s.CursorColumn) --s.FirstShownColumn;
    if (s.FirstShownColumn != before) {
      s.toShow.cursorRow = true;
    } else if (moved) {
      PlaceCursor(s);
      WriteChar(s.program, ' ');
    }
    s.toShow.cursor = s.toShow.status = true;
    return;
  }
  if (s.CursorColumn > 1) {
    s.text.EraseFromLineText(s.CursorColumn - 2, 1);
    --s.CursorColumn;
    if (s.CursorColumn < s.FirstShownColumn) s.FirstShownColumn = s.CursorColumn;
    s.toShow.cursorRow = s.toShow.cursor = s.toShow.status = true;
    return;
  }
  JoinPreviousLine(s);
}

void SplitLine(EditorSession& s) {
  s.text.SetLineChanged(true);
  if (!s.InsertMode) {
    if (CommitLine(s)) MoveToNextLine(s);
    return;
  }
  s.WorkText = s.text.LineText();
  const uint8_t savedColumn = s.CursorColumn;
  const Text& t = s.text.LineText();
  s.text.TrimLineText();
  if (s.CursorColumn > t.size() + 1) s.CursorColumn = static_cast<uint8_t>(t.size() + 1);
  while (!t.empty() && s.CursorColumn <= t.size() && CharAt(s, s.CursorColumn) == ' ')
    s.text.EraseFromLineText(s.CursorColumn - 1, 1);
  if (s.CursorColumn > 1 && s.CursorColumn <= t.size()) {
    while (s.CursorColumn > 1 && CharAt(s, s.CursorColumn - 1) == ' ') {
      s.text.EraseFromLineText(s.CursorColumn - 2, 1);
      --s.CursorColumn;
    }
  }
  auto refuse = [&](const char* message) {
    s.text.SetLineText(s.WorkText);
    s.CursorColumn = savedColumn;
    ShowEditorError(s, message);
  };
  if (t.size() + 2 > BufferLimit - s.text.End())
    return refuse("STRING TOO BIG TO SPLIT--MAKE IT SHORTER");
  if (s.text.CursorInBlock()) return refuse("NO LINE SPLITTING ALLOWED IF CURSOR IN MARKED BLOCK");
  s.text.InsertIntoLineText(s.CursorColumn - 1, Text(kLineEnd));
  s.text.SetLineChanged(true);
  // The two lines keep what they hold: nothing is trimmed from the second.
  const int keptBefore = s.text.LineLengthKept();
  s.text.KeepLineLength();
  if (!CommitLine(s)) {
    s.text.SetLineLengthKept(keptBefore);
    s.text.SetLineText(s.WorkText);
    s.CursorColumn = savedColumn;
    return;
  }
  s.text.TruncateLineText(t.IndexOf(kCr));
  MoveToNextLine(s);
}

}  // namespace pt
