// Copy, move and delete of the marked block inside the text.
#include "editor/block_commands.h"

namespace pt {

void CopyBlock(Program& p) {
  EditorState& e = Editor(p);
  EditText& t = e.text;
  if (!CommitLine(p)) return;
  if (!t.BlockMarked()) return ShowEditorError(p, kBlockNotMarkedText);
  // On the block's first line the copy goes in front of the block.
  if (t.BlockBegin().start < t.Cursor().start && t.Cursor().start <= t.BlockEnd().start)
    return ShowEditorError(p, "CURSOR IN MARKED BLOCK");
  const uint16_t size = static_cast<uint16_t>(t.BlockLast() - t.BlockBegin().start + 1);
  const uint16_t endOffset = static_cast<uint16_t>(t.BlockEnd().start - t.BlockBegin().start);
  const uint16_t endLines = static_cast<uint16_t>(t.BlockEnd().lineNo - t.BlockBegin().lineNo);
  if (!t.CopyRange(t.BlockBegin().start, size, t.Cursor().start))
    return ShowEditorError(p, "INSUFFICIENT ROOM TO COPY BLOCK");
  // The copy is the block now.
  t.MarkBlock(t.Cursor(), {static_cast<uint16_t>(t.Cursor().start + endOffset),
                           static_cast<uint16_t>(t.Cursor().lineNo + endLines)});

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
  const uint16_t cursorLineLast = t.LineLast(t.Cursor().start);
  const bool blockAbove = blockLast < t.Cursor().start;
  // Only the stretch between the block and the cursor line is rearranged;
  // the memory for it is taken as for a copy of that stretch.
  const uint16_t first = blockAbove ? t.BlockBegin().start : t.Cursor().start;
  const uint16_t last = blockAbove ? cursorLineLast : blockLast;
  BudgetCharge scratch(p.Memory, last - first + 1u);
  if (!scratch) return ShowEditorError(p, "NOT ENOUGH MEMORY TO MOVE BLOCK");

  const uint32_t blockSize = blockLast - t.BlockBegin().start + 1;
  if (blockAbove) {
    // The block goes after the cursor line, and the cursor with it.
    t.MoveRange(t.BlockBegin().start, blockSize, static_cast<uint16_t>(cursorLineLast + 1));
    t.SetCursor(t.BlockBegin());
  } else {
    // The block comes in front of the cursor line, and becomes the cursor's.
    t.MoveRange(t.BlockBegin().start, blockSize, t.Cursor().start);
    t.SetCursor(t.BlockBegin());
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
  t.SetCursor(t.BlockBegin());
  t.Erase(t.Cursor().start, blockLast - t.Cursor().start + 1u);
  // The block reached the end: the text keeps an empty last line.
  if (t.Cursor().start == t.End()) t.EndWithEmptyLine(t.Cursor().start);
  t.UnmarkBlock();
  ShowMessage(p, Text(), ClearAfter | ShowHelpLine | SelectEditAreaOption, position);
  ShowJumpTarget(p);
}

}  // namespace pt
