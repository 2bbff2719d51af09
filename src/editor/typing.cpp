// Typing a character into the cursor line.
#include "editor/editing_keys.h"

namespace pt {

bool TypingIsRefused(const EditorSession& s) {
  const int length = s.text.LineText().size();
  const bool lengthens = s.InsertMode || s.CursorColumn > length;
  return lengthens && length >= MaxLineLength;
}

void TypeCharacter(EditorSession& s, Byte c, uint16_t refusalOptions) {
  if (TypingIsRefused(s)) {
    ShowMessage(s.program, kLineFullText, refusalOptions, EditorPosition(s));
    return;
  }
  const int screenColumn = s.CursorColumn - s.FirstShownColumn + 1;
  s.text.SetLineChanged(true);
  // Never past MaxLineLength: a longer line is refused above.
  s.text.ReplaceInLineText(s.CursorColumn - 1, s.InsertMode ? 0 : 1, Text::OfChar(c));
  ++s.CursorColumn;
  if (s.CursorColumn - s.FirstShownColumn > kShownColumns - 1) ++s.FirstShownColumn;
  if (!s.InsertMode && screenColumn < kShownColumns) {
    WriteChar(s.program, c);
  } else {
    s.toShow.cursorRow = s.toShow.cursor = true;
  }
  s.toShow.status = true;
}

}  // namespace pt
