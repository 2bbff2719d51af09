// The cursor line moved to another line, with the window following.
#include "editor/edit_screen.h"

namespace pt {

bool StepDownWithWindow(Program& p) {
  EditText& text = TextOf(p);
  if (!text.StepCursorDown()) return false;
  // The window's CursorRow rows are full: its top line goes.
  if (text.Cursor().lineNo > CursorRow) text.StepTopDown();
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
  FetchCursorLine(p);
  ShowStatus(p);
}

void ShowJumpTarget(Program& p) {
  PutCursorLineOnCursorRow(p);
  ShowNewCursorLine(p);
}

void ShowRestoredText(Program& p) {
  RedrawWindow(p);
  RedrawCursorRow(p);
  PlaceCursor(p);
  ShowStatus(p);
}

}  // namespace pt
