// Moves to other lines: each writes the cursor line back first and does
// nothing more when that fails.
#include "editor/editing_keys.h"

namespace pt {

namespace {

constexpr int kPageLines = 14;

void StepUp(EditorSession& s) {
  EditText& text = s.text;
  text.StepTopUp();
  text.StepCursorUp();
}

}  // namespace

void LineUp(EditorSession& s) {
  if (!CommitLine(s)) return;
  StepUp(s);
  ResetColumn(s);
  FetchCursorLine(s);
  s.toShow.scrollDown = s.toShow.status = true;
}

void LineDown(EditorSession& s) {
  if (CommitLine(s)) MoveToNextLine(s);
}

void PageUp(EditorSession& s) {
  if (!CommitLine(s)) return;
  for (int i = 0; i < kPageLines; ++i) StepUp(s);
  ShowNewCursorLine(s);
}

void PageDown(EditorSession& s) {
  if (!CommitLine(s)) return;
  for (int i = 0; i < kPageLines; ++i) StepDownWithWindow(s);
  ShowNewCursorLine(s);
}

void TopOfText(EditorSession& s) {
  if (!CommitLine(s)) return;
  ResetColumn(s);
  s.text.SetTop(1);
  s.text.SetCursor({1, 1});
  ShowNewCursorLine(s);
}

void BottomOfText(EditorSession& s) {
  if (!CommitLine(s)) return;
  ShowMessage(s.program, Text(), OpenPrompt, EditorPosition(s));
  Write(s.program, PleaseWaitText);
  while (StepDownWithWindow(s)) {
  }
  ShowMessage(s.program, Text(), ClosePrompt, EditorPosition(s));
  ShowJumpTarget(s);
}

}  // namespace pt
