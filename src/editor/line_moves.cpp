// Moves to other lines: each writes the cursor line back first and does
// nothing more when that fails.
#include "editor/editing_keys.h"

namespace pt {

namespace {

constexpr int kPageLines = 14;

void StepUp(Program& p) {
  EditText& text = TextOf(p);
  text.StepTopUp();
  text.StepCursorUp();
}

}  // namespace

void LineUp(Program& p) {
  if (!CommitLine(p)) return;
  StepUp(p);
  ResetColumn(p);
  ScrollWindowDown(p);
  FetchCursorLine(p);
  ShowStatus(p);
}

void LineDown(Program& p) {
  if (CommitLine(p)) MoveToNextLine(p);
}

void PageUp(Program& p) {
  if (!CommitLine(p)) return;
  for (int i = 0; i < kPageLines; ++i) StepUp(p);
  ShowNewCursorLine(p);
}

void PageDown(Program& p) {
  if (!CommitLine(p)) return;
  for (int i = 0; i < kPageLines; ++i) StepDownWithWindow(p);
  ShowNewCursorLine(p);
}

void TopOfText(Program& p) {
  if (!CommitLine(p)) return;
  EditorState& e = Editor(p);
  ResetColumn(p);
  e.text.SetTop(1);
  e.text.SetCursor({1, 1});
  ShowNewCursorLine(p);
}

void BottomOfText(Program& p) {
  if (!CommitLine(p)) return;
  ShowMessage(p, Text(), OpenPrompt, EditorPosition(p));
  Write(p, PleaseWaitText);
  while (StepDownWithWindow(p)) {
  }
  ShowMessage(p, Text(), ClosePrompt, EditorPosition(p));
  ShowJumpTarget(p);
}

}  // namespace pt
