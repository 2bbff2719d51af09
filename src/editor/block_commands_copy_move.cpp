// Copy, move and delete of the marked block inside the text.
#include "editor/block_commands.h"

namespace pt {

void CopyBlock(Program& p) {
  EditorState& e = Editor(p);
  EditText& t = e.text;
  if (!CommitLine(p)) return;
  if (!t.BlockMarked()) return ShowEditorError(p, kBlockNotMarkedText);
  // On the block's first line the copy goes in front of the block.
  if (t.blockBegin.start < t.cursor.start && t.cursor.start <= t.blockEnd.start)
    return ShowEditorError(p, "CURSOR IN MARKED BLOCK");
  const uint16_t size = static_cast<uint16_t>(t.BlockLast() - t.blockBegin.start + 1);
  const uint16_t endOffset = static_cast<uint16_t>(t.blockEnd.start - t.blockBegin.start);
  const uint16_t endLines = static_cast<uint16_t>(t.blockEnd.lineNo - t.blockBegin.lineNo);
  if (!t.CopyRange(t.blockBegin.start, size, t.cursor.start))
    return ShowEditorError(p, "INSUFFICIENT ROOM TO COPY BLOCK");
  // The copy is the block now.
  t.blockBegin = t.cursor;
  t.blockEnd = {static_cast<uint16_t>(t.cursor.start + endOffset),
                static_cast<uint16_t>(t.cursor.lineNo + endLines)};

  ResetColumn(p);
  FetchCursorLine(p);
  ShowMessage(p, Text(),
              SelectMessageAreaOption | ClearBefore | ShowHelpLine | SelectEditAreaOption,
              EditorPosition(p));
  GotoXY(p, 1, CursorRow);
  RedrawCursorRow(p);
  ShowStatus(p);
}

void MoveBlock(Program& p) {
  EditorState& e = Editor(p);
  EditText& t = e.text;
  if (!CommitLine(p)) return;
  if (!t.BlockMarked()) return ShowEditorError(p, kBlockNotMarkedText);
  if (t.CursorInBlock()) return ShowEditorError(p, "CURSOR IN MARKED BLOCK");

  const uint16_t blockLast = t.BlockLast();
  const uint16_t cursorLineLast = t.LineLast(t.cursor.start);
  const bool blockAbove = blockLast < t.cursor.start;
  // Only the stretch between the block and the cursor line is rearranged;
  // the memory for it is taken as for a copy of that stretch.
  const uint16_t first = blockAbove ? t.blockBegin.start : t.cursor.start;
  const uint16_t last = blockAbove ? cursorLineLast : blockLast;
  BudgetCharge scratch(p.Memory, last - first + 1u);
  if (!scratch) return ShowEditorError(p, "NOT ENOUGH MEMORY TO MOVE BLOCK");

  const uint32_t blockSize = blockLast - t.blockBegin.start + 1;
  if (blockAbove) {
    // The block goes after the cursor line, and the cursor with it.
    t.MoveRange(t.blockBegin.start, blockSize, static_cast<uint16_t>(cursorLineLast + 1));
    t.cursor = t.blockBegin;
  } else {
    // The block comes in front of the cursor line, and becomes the cursor's.
    t.MoveRange(t.blockBegin.start, blockSize, t.cursor.start);
    t.cursor = t.blockBegin;
  }

  ShowJumpTarget(p);
}

void DeleteBlock(Program& p) {
  EditorState& e = Editor(p);
  EditText& t = e.text;
  SavedPosition& position = EditorPosition(p);
  if (!CommitLine(p)) return;
  if (!ConfirmInPrompt(p, "Confirm block delete (Y)es/(N)o?")) return;
  if (!t.BlockMarked()) {
    ShowMessage(p, kBlockNotMarkedText, PromptError, position);
    return;
  }
  const uint16_t blockLast = t.BlockLast();
  t.cursor = t.blockBegin;
  t.Erase(t.cursor.start, blockLast - t.cursor.start + 1u);
  // The block reached the end: the text keeps an empty last line.
  if (t.cursor.start == t.End()) t.EndWithEmptyLine(t.cursor.start);
  t.blockBegin.start = 0;
  t.blockEnd.start = 0;
  ShowMessage(p, Text(), ClearAfter | ShowHelpLine | SelectEditAreaOption, position);
  ShowJumpTarget(p);
}

}  // namespace pt
