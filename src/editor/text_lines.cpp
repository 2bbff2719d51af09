// The stored lines of TextBuffer and the cursor line's working copy.
#include <cstring>

#include "editor/text_model.h"
#include "mailer/mailer.h"
#include "platform/ascii.h"

namespace pt {

namespace {

// The result is the position of the CR, or TextEnd when no CR comes first, so lineStart up to the
// result is the line without its CR LF.
uint16_t LineEndAt(const Program& p, uint16_t lineStart) {
  uint16_t e = lineStart;
  while (e < p.editor.TextEnd && p.TextBuffer[e] != kCr) ++e;
  return e;
}

// A CR as the last character does not count, since only the pair splits a line. StoreLineText uses
// this to see that one stored line becomes two.
bool HoldsLineEnd(const Text& t) {
  for (int i = 0; i + 1 < t.size(); ++i)
    if (t[i] == kCr && t[i + 1] == kLf) return true;
  return false;
}

// Trailing spaces that a commit removes can leave the cursor past the end;
// true when the cursor was moved back to the line.
bool KeepCursorOnLine(EditorState& e) {
  // With a CR LF inside, the size covers two lines and says nothing about the column, so the
  // cursor is left alone. Otherwise one column past the last character is allowed: 5 characters
  // permit column 6.
  if (HoldsLineEnd(e.LineText) || e.CursorColumn <= e.LineText.size() + 1) return false;
  e.CursorColumn = static_cast<uint8_t>(e.LineText.size() + 1);
  if (e.FirstShownColumn > e.CursorColumn) BringCursorColumnIntoView(e);
  return true;
}

}  // namespace

void ClearText(Program& p) {
  p.TextBuffer[0] = kLf;  // the sentinel of every backward line scan
  // This leaves LF at 0, CR at 1, LF at 2 and the end marker at 3, with TextEnd 3.
  EndTextWithEmptyLine(p, 1);
  EditorState& e = p.editor;
  e.EditFileName.clear();
  e.LineText.clear();
  e.WorkText.clear();
  e.FindText.clear();
  e.ReplaceText.clear();
  MailerOf(p).CurrentRecordLine.clear();
  ResetEditState(p);
}

void EndTextWithEmptyLine(Program& p, uint16_t at) {
  p.TextBuffer[at] = kCr;
  p.TextBuffer[at + 1] = kLf;
  p.TextBuffer[at + 2] = kEndOfFileMark;
  p.editor.TextEnd = static_cast<uint16_t>(at + 2);
}

void ResetEditState(Program& p) {
  EditorState& e = p.editor;
  ResetColumn(p);
  e.CurLineStart = 1;
  e.CurLineNo = 1;
  e.TopLineStart = 1;
  // 0 means no marker: position 0 holds the sentinel, so no line can start there.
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

CommitResult StoreLineText(Program& p) {
  EditorState& e = p.editor;
  if (!e.LineChanged) return {};
  TrimLineText(p);
  e.LineChanged = false;
  // The old end has to be found before any byte moves, as the shift below is measured from it.
  const uint16_t end = LineEndAt(p, e.CurLineStart);
  const int storedLength = end - e.CurLineStart;
  const int newLength = e.LineText.size();
  // The whole line must fit in the free bytes, not only its growth.
  if (newLength > BufferLimit - e.TextEnd) return {false, KeepCursorOnLine(e)};
  const int d = newLength - storedLength;
  if (d != 0) {
    // The tail moves before the line is copied, or a longer line would overwrite what follows it.
    // The extra byte takes the end marker along. Going from 10 characters to 7 gives d = -3, and
    // everything from the CR on moves down by 3.
    std::memmove(&p.TextBuffer[end + d], &p.TextBuffer[end], e.TextEnd - end + 1);
    e.TextEnd = static_cast<uint16_t>(e.TextEnd + d);
  }
  std::memcpy(&p.TextBuffer[e.CurLineStart], e.LineText.data(), newLength);
  const bool split = HoldsLineEnd(e.LineText);
  // A marker on the cursor line itself stays, because the start of that line does not move.
  if (e.BlockBegin != 0 && e.BlockBegin > e.CurLineStart) {
    e.BlockBegin = static_cast<uint16_t>(e.BlockBegin + d);
    if (split) ++e.BlockBeginLineNo;
  }
  if (e.BlockEnd != 0 && e.BlockEnd > e.CurLineStart) {
    e.BlockEnd = static_cast<uint16_t>(e.BlockEnd + d);
    if (split) ++e.BlockEndLineNo;
  }
  return {true, KeepCursorOnLine(e)};
}

void BringCursorColumnIntoView(EditorState& e) {
  // Column 100 gives 100 - 78 = 22, so columns 22 to 100 are shown.
  e.FirstShownColumn =
      static_cast<uint8_t>(e.CursorColumn > ShownColumns ? e.CursorColumn - (ShownColumns - 1) : 1);
}

Byte CharAt(const Program& p, int column) {
  const Text& t = p.editor.LineText;
  return column >= 1 && column <= t.size() ? t[column - 1] : Byte(' ');
}

void NextLine(const Program& p, uint16_t& position) {
  uint16_t i = position;
  while (i < p.editor.TextEnd && p.TextBuffer[i] != kLf) ++i;
  // On the last line position stays unchanged, which callers take as the sign that no line
  // follows.
  if (i + 1 < p.editor.TextEnd) position = static_cast<uint16_t>(i + 1);
}

void PreviousLine(const Program& p, uint16_t& position) {
  if (position <= 1) return;
  // position - 1 is the LF that ends the previous line, so the scan starts before it, or it would
  // stop there at once.
  uint16_t i = static_cast<uint16_t>(position - 2);
  while (p.TextBuffer[i] != kLf) --i;  // the sentinel at 0 stops it
  position = static_cast<uint16_t>(i + 1);
}

// LineText is not reloaded here. A pending change must be stored first, or StoreLineText would
// write it over the new line.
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
    // The last line is emptied, not removed, so the text always keeps one line.
    EndTextWithEmptyLine(p, e.CurLineStart);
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
  // An unset marker is 0 and never passes this test, so it stays unset.
  if (e.BlockBegin > e.CurLineStart) {
    e.BlockBegin = static_cast<uint16_t>(e.BlockBegin - d);
    --e.BlockBeginLineNo;
  }
  if (e.BlockEnd > e.CurLineStart) {
    e.BlockEnd = static_cast<uint16_t>(e.BlockEnd - d);
    --e.BlockEndLineNo;
  }
}

bool BlockMarked(const Program& p) {
  return p.editor.BlockBegin != 0 && p.editor.BlockEnd != 0;
}

bool CursorInMarkedBlock(const Program& p) {
  const EditorState& e = p.editor;
  return BlockMarked(p) && e.BlockBegin <= e.CurLineStart && e.CurLineStart <= e.BlockEnd;
}

uint16_t LineLast(const Program& p, uint16_t lineStart) {
  uint16_t next = lineStart;
  NextLine(p, next);
  return next == lineStart ? p.editor.TextEnd - 1 : next - 1;
}

// BlockEnd must be set: from 0 the scan stops at the sentinel and the result is 0.
uint16_t BlockLast(const Program& p) { return LineLast(p, p.editor.BlockEnd); }

}  // namespace pt
