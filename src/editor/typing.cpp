// Typing a character into the cursor line.
#include "editor/editing_keys.h"

namespace pt {

bool TypingIsRefused(const Program& p) {
  const EditorState& e = Editor(p);
  const int length = e.LineText.size();
  const bool lengthens = e.InsertMode || e.CursorColumn > length;
  return lengthens && length >= MaxLineLength;
}

void TypeCharacter(Program& p, Byte c, uint16_t refusalOptions) {
  EditorState& e = Editor(p);
  if (TypingIsRefused(p)) {
    ShowMessage(p, kLineFullText, refusalOptions, EditorPosition(p));
    return;
  }
  const int screenColumn = e.CursorColumn - e.FirstShownColumn + 1;
  e.LineChanged = true;
  if (!e.InsertMode) e.LineText.Erase(e.CursorColumn - 1, 1);
  e.LineText.Insert(e.CursorColumn - 1, Text::OfChar(c));
  ++e.CursorColumn;
  if (e.CursorColumn - e.FirstShownColumn > kShownColumns - 1) ++e.FirstShownColumn;
  if (!e.InsertMode && screenColumn < kShownColumns) {
    WriteChar(p, c);
  } else {
    RedrawCursorRow(p);
    PlaceCursor(p);
  }
  ShowStatus(p);
}

}  // namespace pt
