// Copy, move and delete of the marked block inside the text.
#include "editor/block_commands.h"

namespace pt {

void CopyBlock(EditorSession& s) {
  EditText& t = s.text;
  if (!CommitLine(s)) return;
  if (!t.BlockMarked()) return ShowEditorError(s, kBlockNotMarkedText);
  // On the block's first line the copy goes in front of the block.
  if (t.BlockBegin().start < t.Cursor().start && t.Cursor().start <= t.BlockEnd().start)
    return ShowEditorError(s, "CURSOR IN MARKED BLOCK");
  const uint16_t size = static_cast<uint16_t>(t.BlockLast() - t.BlockBegin().start + 1);
  const uint16_t endOffset = static_cast<uint16_t>(t.BlockEnd().start - t.BlockBegin().start);
  const uint16_t endLines = static_cast<uint16_t>(t.BlockEnd().lineNo - t.BlockBegin().lineNo);
  if (!t.CopyRange(t.BlockBegin().start, size, t.Cursor().start))
    return ShowEditorError(s, "INSUFFICIENT ROOM TO COPY BLOCK");
  // The copy is the block now.
  t.MarkBlock(t.Cursor(), {static_cast<uint16_t>(t.Cursor().start + endOffset),
                           static_cast<uint16_t>(t.Cursor().lineNo + endLines)});

  ResetColumn(s);
  FetchCursorLine(s);
  ShowMessage(s.program, Text(),
              SelectMessageAreaOption | ClearBefore | ShowHelpLine | SelectEditAreaOption,
              EditorPosition(s));
  GotoXY(s.program, 1, CursorRow);
  s.toShow.cursorRow = s.toShow.status = true;
}

void MoveBlock(EditorSession& s) {
  EditText& t = s.text;
  if (!CommitLine(s)) return;
  if (!t.BlockMarked()) return ShowEditorError(s, kBlockNotMarkedText);
  if (t.CursorInBlock()) return ShowEditorError(s, "CURSOR IN MARKED BLOCK");

  const uint16_t blockLast = t.BlockLast();
  const uint16_t cursorLineLast = t.LineLast(t.Cursor().start);
  const bool blockAbove = blockLast < t.Cursor().start;
  // Only the stretch between the block and the cursor line is rearranged;
  // the memory for it is taken as for a copy of that stretch.
  const uint16_t first = blockAbove ? t.BlockBegin().start : t.Cursor().start;
  const uint16_t last = blockAbove ? cursorLineLast : blockLast;
  BudgetCharge scratch(s.program.Memory, last - first + 1u);
  if (!scratch) return ShowEditorError(s, "NOT ENOUGH MEMORY TO MOVE BLOCK");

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

  ShowJumpTarget(s);
}

void DeleteBlock(EditorSession& s) {
  EditText& t = s.text;
  SavedPosition& position = EditorPosition(s);
  if (!CommitLine(s)) return;
  if (!ConfirmInPrompt(s, "Confirm block delete (Y)es/(N)o?")) return;
  if (!t.BlockMarked()) {
    ShowMessage(s.program, kBlockNotMarkedText, PromptError, position);
    return;
  }
  const uint16_t blockLast = t.BlockLast();
  t.SetCursor(t.BlockBegin());
  t.Erase(t.Cursor().start, blockLast - t.Cursor().start + 1u);
  // The block reached the end: the text keeps an empty last line.
  if (t.Cursor().start == t.End()) t.EndWithEmptyLine(t.Cursor().start);
  t.UnmarkBlock();
  ShowMessage(s.program, Text(), ClearAfter | ShowHelpLine | SelectEditAreaOption, position);
  ShowJumpTarget(s);
}

}  // namespace pt
