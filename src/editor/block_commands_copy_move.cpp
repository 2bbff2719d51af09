// Copy, move and delete of the marked block inside the text.
#include <cstring>

#include "editor/block_commands.h"

namespace pt {

namespace {

}  // namespace

void CopyBlock(Program& p) {
  EditorState& e = p.editor;
  if (!CommitLine(p)) return;
  if (!BlockMarked(p)) return ShowEditorError(p, BlockNotMarkedText);
  // On the block's first line the copy goes in front of the block.
  if (e.BlockBegin < e.CurLineStart && e.CurLineStart <= e.BlockEnd)
    return ShowEditorError(p, "CURSOR IN MARKED BLOCK");
  const uint16_t size = static_cast<uint16_t>(BlockLast(p) - e.BlockBegin + 1);
  if (size > BufferLimit - e.TextEnd) return ShowEditorError(p, "INSUFFICIENT ROOM TO COPY BLOCK");

  const uint16_t at = e.CurLineStart;
  std::memmove(TextAt(p, at + size), TextAt(p, at), e.TextEnd - at + 1);
  e.TextEnd += size;
  // A block at or after the cursor line has moved up with the gap.
  const uint16_t from = at > e.BlockEnd ? e.BlockBegin : e.BlockBegin + size;
  std::memmove(TextAt(p, at), TextAt(p, from), size);

  e.BlockEnd = static_cast<uint16_t>(e.BlockEnd - e.BlockBegin + at);
  e.BlockEndLineNo = static_cast<uint16_t>(e.BlockEndLineNo - e.BlockBeginLineNo + e.CurLineNo);
  e.BlockBegin = at;
  e.BlockBeginLineNo = e.CurLineNo;

  ResetColumn(p);
  e.LineText = LineAt(p, at);
  ShowMessage(p, Text(), SelectMessageAreaOption | ClearBefore | ShowHelpLine | SelectEditAreaOption,
              EditorPosition(p));
  GotoXY(p, 1, CursorRow);
  RedrawCursorRow(p);
  ShowStatus(p);
}

void MoveBlock(Program& p) {
  EditorState& e = p.editor;
  if (!CommitLine(p)) return;
  if (!BlockMarked(p)) return ShowEditorError(p, BlockNotMarkedText);
  if (CursorInMarkedBlock(p)) return ShowEditorError(p, "CURSOR IN MARKED BLOCK");

  const uint16_t blockLast = BlockLast(p);
  const uint16_t cursorLineLast = LineLast(p, e.CurLineStart);
  const bool blockAbove = blockLast < e.CurLineStart;
  // Only the stretch between the block and the cursor line is rearranged,
  // so the scratch area needs to hold only that.
  const uint16_t first = blockAbove ? e.BlockBegin : e.CurLineStart;
  const uint16_t last = blockAbove ? cursorLineLast : blockLast;
  const uint32_t stretch = last - first + 1;
  BudgetBlock scratch(p.Memory, stretch);
  if (!scratch) return ShowEditorError(p, "NOT ENOUGH MEMORY TO MOVE BLOCK");
  std::memcpy(scratch.data(), TextAt(p, first), stretch);

  const uint32_t blockSize = blockLast - e.BlockBegin + 1;
  if (blockAbove) {
    // The lines after the block, the cursor line included, come first.
    const uint16_t m = cursorLineLast - blockLast;
    std::memcpy(TextAt(p, first), scratch.data() + blockSize, m);
    std::memcpy(TextAt(p, first + m), scratch.data(), blockSize);
    e.BlockBegin += m;
    e.BlockEnd += m;
    e.BlockBeginLineNo = static_cast<uint16_t>(e.CurLineNo - (e.BlockEndLineNo - e.BlockBeginLineNo));
    e.BlockEndLineNo = e.CurLineNo;
    e.CurLineStart = e.BlockBegin;
    e.CurLineNo = e.BlockBeginLineNo;
  } else {
    // The block comes first, in front of the cursor line.
    const uint16_t g = e.BlockBegin - e.CurLineStart;
    std::memcpy(TextAt(p, first), scratch.data() + g, blockSize);
    std::memcpy(TextAt(p, first + blockSize), scratch.data(), g);
    e.BlockBegin = e.CurLineStart;
    e.BlockEnd -= g;
    e.BlockEndLineNo = static_cast<uint16_t>(e.BlockEndLineNo - e.BlockBeginLineNo + e.CurLineNo);
    e.BlockBeginLineNo = e.CurLineNo;
  }

  ShowJumpTarget(p);
}

void DeleteBlock(Program& p) {
  EditorState& e = p.editor;
  SavedPosition& position = EditorPosition(p);
  if (!CommitLine(p)) return;
  if (!ConfirmInPrompt(p, "Confirm block delete (Y)es/(N)o?")) return;
  if (!BlockMarked(p)) {
    ShowMessage(p, BlockNotMarkedText, PromptError, position);
    return;
  }
  const uint16_t blockLast = BlockLast(p);
  e.CurLineStart = e.BlockBegin;
  e.CurLineNo = e.BlockBeginLineNo;
  std::memmove(TextAt(p, e.CurLineStart), TextAt(p, blockLast + 1), e.TextEnd - blockLast);
  e.TextEnd = static_cast<uint16_t>(e.TextEnd - (blockLast - e.CurLineStart + 1));
  // The block reached the end: the text keeps an empty last line.
  if (e.CurLineStart == e.TextEnd) EndTextWithEmptyLine(p, e.CurLineStart);
  e.BlockBegin = 0;
  e.BlockEnd = 0;
  ShowMessage(p, Text(), ClearAfter | ShowHelpLine | SelectEditAreaOption, position);
  ShowJumpTarget(p);
}

}  // namespace pt
