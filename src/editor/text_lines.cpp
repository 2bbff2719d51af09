// The stored lines of TextBuffer and the cursor line's working copy.
#include <cstring>

#include "editor/edit_text.h"

namespace pt {

namespace {

constexpr Byte kCarriageReturn = 13;
constexpr Byte kLineFeed = 10;
constexpr Byte kEndMarker = 26;

uint16_t LineEndAt(const Program& p, uint16_t lineStart) {
  uint16_t e = lineStart;
  while (e < p.editor.TextEnd && p.TextBuffer[e] != kCarriageReturn) ++e;
  return e;
}

bool HoldsLineEnd(const Text& t) {
  for (int i = 0; i + 1 < t.size(); ++i)
    if (t[i] == kCarriageReturn && t[i + 1] == kLineFeed) return true;
  return false;
}

// Trailing spaces that a commit removes can leave the cursor past the end;
// true when the cursor was moved back to the line.
bool KeepCursorOnLine(Program& p) {
  EditorState& e = p.editor;
  if (HoldsLineEnd(e.LineText) || e.CursorColumn <= e.LineText.size() + 1) return false;
  e.CursorColumn = static_cast<uint8_t>(e.LineText.size() + 1);
  if (e.FirstShownColumn > e.CursorColumn) {
    e.FirstShownColumn = static_cast<uint8_t>(e.CursorColumn > 79 ? e.CursorColumn - 78 : 1);
    RedrawCursorRow(p);
  }
  PlaceCursor(p);
  return true;
}

}  // namespace

SavedPosition& EditorPosition(Program& p) { return p.editor.Position; }

void ResetEditState(Program& p) {
  EditorState& e = p.editor;
  ResetColumn(p);
  e.CurLineStart = 1;
  e.CurLineNo = 1;
  e.TopLineStart = 1;
  e.BlockBegin = 0;
  e.BlockEnd = 0;
  e.InsertMode = true;
  e.LineChanged = false;
}

void ResetColumn(Program& p) {
  p.editor.CursorColumn = 1;
  p.editor.FirstShownColumn = 1;
}

Text LineAt(const Program& p, uint16_t lineStart) {
  const uint16_t e = LineEndAt(p, lineStart);
  return Text(std::string_view(reinterpret_cast<const char*>(&p.TextBuffer[lineStart]),
                               e - lineStart));
}

void TrimLineText(Program& p) {
  Text& t = p.editor.LineText;
  int n = t.size();
  while (n > 0 && t[n - 1] == ' ') --n;
  t.Truncate(n);
}

bool CommitLine(Program& p) {
  EditorState& e = p.editor;
  if (!e.LineChanged) return true;
  TrimLineText(p);
  const uint16_t end = LineEndAt(p, e.CurLineStart);
  const int storedLength = end - e.CurLineStart;
  const int newLength = e.LineText.size();
  if (newLength > BufferLimit - e.TextEnd) {
    ShowMessage(p, Text("STRING TOO BIG TO FIT IN EDIT BUFFER--MAKE IT SHORTER"), EditorError,
                EditorPosition(p));
    e.LineChanged = false;
    if (KeepCursorOnLine(p)) ShowStatus(p);  // the caller stops here
    return false;
  }
  const int d = newLength - storedLength;
  if (d != 0) {
    std::memmove(&p.TextBuffer[end + d], &p.TextBuffer[end], e.TextEnd - end + 1);
    e.TextEnd = static_cast<uint16_t>(e.TextEnd + d);
  }
  std::memcpy(&p.TextBuffer[e.CurLineStart], e.LineText.data(), newLength);
  const bool split = HoldsLineEnd(e.LineText);
  if (e.BlockBegin != 0 && e.BlockBegin > e.CurLineStart) {
    e.BlockBegin = static_cast<uint16_t>(e.BlockBegin + d);
    if (split) ++e.BlockBeginLineNo;
  }
  if (e.BlockEnd != 0 && e.BlockEnd > e.CurLineStart) {
    e.BlockEnd = static_cast<uint16_t>(e.BlockEnd + d);
    if (split) ++e.BlockEndLineNo;
  }
  e.LineChanged = false;
  KeepCursorOnLine(p);
  return true;
}

void NextLine(const Program& p, uint16_t& position) {
  uint16_t i = position;
  while (i < p.editor.TextEnd && p.TextBuffer[i] != kLineFeed) ++i;
  if (i + 1 < p.editor.TextEnd) position = static_cast<uint16_t>(i + 1);
}

void PreviousLine(const Program& p, uint16_t& position) {
  if (position <= 1) return;
  uint16_t i = static_cast<uint16_t>(position - 2);
  while (p.TextBuffer[i] != kLineFeed) --i;  // the sentinel at 0 stops it
  position = static_cast<uint16_t>(i + 1);
}

bool StepCursorLineDown(Program& p) {
  EditorState& e = p.editor;
  uint16_t next = e.CurLineStart;
  NextLine(p, next);
  if (next == e.CurLineStart) return false;
  e.CurLineStart = next;
  ++e.CurLineNo;
  return true;
}

void DeleteCurrentLine(Program& p) {
  EditorState& e = p.editor;
  uint16_t next = e.CurLineStart;
  NextLine(p, next);
  if (next == e.CurLineStart) {
    p.TextBuffer[e.CurLineStart] = kCarriageReturn;
    p.TextBuffer[e.CurLineStart + 1] = kLineFeed;
    p.TextBuffer[e.CurLineStart + 2] = kEndMarker;
    e.TextEnd = static_cast<uint16_t>(e.CurLineStart + 2);
    return;
  }
  const uint16_t d = static_cast<uint16_t>(next - e.CurLineStart);
  std::memmove(&p.TextBuffer[e.CurLineStart], &p.TextBuffer[next], e.TextEnd - next + 1);
  e.TextEnd = static_cast<uint16_t>(e.TextEnd - d);
  if (e.BlockBegin == e.CurLineStart && e.BlockEnd == e.CurLineStart) {
    e.BlockBegin = 0;
    e.BlockEnd = 0;
    return;
  }
  if (e.BlockBegin > e.CurLineStart) {
    e.BlockBegin = static_cast<uint16_t>(e.BlockBegin - d);
    --e.BlockBeginLineNo;
  }
  if (e.BlockEnd > e.CurLineStart) {
    e.BlockEnd = static_cast<uint16_t>(e.BlockEnd - d);
    --e.BlockEndLineNo;
  }
}

}  // namespace pt
