// Moves to other lines: each writes the cursor line back first and does
// nothing more when that fails.
#include "editor/editing_keys.h"

namespace pt {

namespace {

constexpr int kPageLines = 14;

// Makes the line after the cursor line the cursor line; false at the last.
bool StepDown(Program& p) {
  if (!StepCursorLineDown(p)) return false;
  if (p.editor.CurLineNo > 14) NextLine(p, p.editor.TopLineStart);
  return true;
}

void StepUp(Program& p) {
  EditorState& e = p.editor;
  PreviousLine(p, e.TopLineStart);
  PreviousLine(p, e.CurLineStart);
  if (e.CurLineNo > 1) --e.CurLineNo;
}

// After a jump: the window from TopLineStart, the new line at column 1.
void ShowJump(Program& p) {
  RedrawWindow(p);
  ResetColumn(p);
  p.editor.LineText = LineAt(p, p.editor.CurLineStart);
  ShowStatus(p);
}

}  // namespace

void LineUp(Program& p) {
  if (!CommitLine(p)) return;
  StepUp(p);
  ResetColumn(p);
  ScrollWindowDown(p);
  p.editor.LineText = LineAt(p, p.editor.CurLineStart);
  ShowStatus(p);
}

void LineDown(Program& p) {
  if (!CommitLine(p)) return;
  if (!StepDown(p)) {
    ShowStatus(p);  // the commit may have changed the free bytes
    return;
  }
  ResetColumn(p);
  ScrollWindowUp(p);
  ShowStatus(p);
}

void PageUp(Program& p) {
  if (!CommitLine(p)) return;
  for (int i = 0; i < kPageLines; ++i) StepUp(p);
  ShowJump(p);
}

void PageDown(Program& p) {
  if (!CommitLine(p)) return;
  for (int i = 0; i < kPageLines; ++i) StepDown(p);
  ShowJump(p);
}

void TopOfText(Program& p) {
  if (!CommitLine(p)) return;
  EditorState& e = p.editor;
  ResetColumn(p);
  e.TopLineStart = 1;
  e.CurLineStart = 1;
  e.CurLineNo = 1;
  ShowJump(p);
}

void BottomOfText(Program& p) {
  if (!CommitLine(p)) return;
  EditorState& e = p.editor;
  ShowMessage(p, Text(), OpenPrompt, EditorPosition(p));
  Write(p, PleaseWaitText);
  ResetColumn(p);
  while (StepDown(p)) {
  }
  ShowMessage(p, Text(), ClosePrompt, EditorPosition(p));
  CenterWindowOnCursor(p);
  e.LineText = LineAt(p, e.CurLineStart);
  ShowStatus(p);
}

}  // namespace pt
