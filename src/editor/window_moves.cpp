// The cursor line moved to another line, with the window following.
#include "editor/edit_screen.h"

namespace pt {

bool StepDownWithWindow(EditorSession& s) {
  EditText& text = s.text;
  if (!text.StepCursorDown()) return false;
  // The window's CursorRow rows are full: its top line goes.
  if (text.Cursor().lineNo > CursorRow) text.StepTopDown();
  return true;
}

void MoveToNextLine(EditorSession& s) {
  if (StepDownWithWindow(s)) {
    ResetColumn(s);
    FetchCursorLine(s);
    s.toShow.scrollUp = true;
  }
  s.toShow.status = true;  // at the last line too: a commit may have changed the free bytes
}

void ShowNewCursorLine(EditorSession& s) {
  ResetColumn(s);
  FetchCursorLine(s);
  s.toShow.window = s.toShow.status = true;
}

void ShowJumpTarget(EditorSession& s) {
  PutCursorLineOnCursorRow(s);
  ShowNewCursorLine(s);
}

void ShowRestoredText(EditorSession& s) {
  s.toShow = {.window = true, .cursorRow = true, .cursor = true, .status = true};
}

}  // namespace pt
