// The cursor line moved to another line, with the window following.
#include "editor/edit_screen.h"

namespace pt {

bool StepDownWithWindow(Program& p) {
  if (!StepCursorLineDown(p)) return false;
  // The window's CursorRow rows are full: its top line goes.
  if (p.editor.CurLineNo > CursorRow) NextLine(p, p.editor.TopLineStart);
  return true;
}

void MoveToNextLine(Program& p) {
  if (StepDownWithWindow(p)) {
    ResetColumn(p);
    ScrollWindowUp(p);
  }
  ShowStatus(p);  // at the last line too: a commit may have changed the free bytes
}

void ShowNewCursorLine(Program& p) {
  RedrawWindow(p);
  ResetColumn(p);
  p.editor.LineText = LineAt(p, p.editor.CurLineStart);
  ShowStatus(p);
}

void ShowJumpTarget(Program& p) {
  PutCursorLineOnCursorRow(p);
  ShowNewCursorLine(p);
}

}  // namespace pt
