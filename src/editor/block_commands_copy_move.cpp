// Copy, move and delete of the marked block inside the text.
#include <cstring>

#include "editor/block_commands.h"

namespace pt {

namespace {

void EditorMessage(Program& p, const char* text) {
  ShowMessage(p, Text(text), EditorError, EditorPosition(p));
}

Byte* At(Program& p, uint32_t position) { return p.TextBuffer.data() + position; }

}  // namespace

void CopyBlock(Program& p) {
  EditorState& e = p.editor;
  if (!CommitLine(p)) return;
  if (!BlockMarked(p)) return EditorMessage(p, "BLOCK NOT MARKED");
  // On the block's first line the copy goes in front of the block.
  if (e.BlockBegin < e.CurLineStart && e.CurLineStart <= e.BlockEnd)
    return EditorMessage(p, "CURSOR IN MARKED BLOCK");
  const uint16_t size = static_cast<uint16_t>(BlockLast(p) - e.BlockBegin + 1);
  if (size > BufferLimit - e.TextEnd) return EditorMessage(p, "INSUFFICIENT ROOM TO COPY BLOCK");

  const uint16_t at = e.CurLineStart;
  std::memmove(At(p, at + size), At(p, at), e.TextEnd - at + 1);
  e.TextEnd += size;
  // A block at or after the cursor line has moved up with the gap.
  const uint16_t from = at > e.BlockEnd ? e.BlockBegin : e.BlockBegin + size;
  std::memmove(At(p, at), At(p, from), size);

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
  if (!BlockMarked(p)) return EditorMessage(p, "BLOCK NOT MARKED");
  if (e.BlockBegin <= e.CurLineStart && e.CurLineStart <= e.BlockEnd)
    return EditorMessage(p, "CURSOR IN MARKED BLOCK");

  const uint16_t blockLast = BlockLast(p);
  const uint16_t cursorLineLast = LineLast(p, e.CurLineStart);
  const bool blockAbove = blockLast < e.CurLineStart;
  // Only the stretch between the block and the cursor line is rearranged,
  // so the scratch area needs to hold only that.
  const uint16_t first = blockAbove ? e.BlockBegin : e.CurLineStart;
  const uint16_t last = blockAbove ? cursorLineLast : blockLast;
  const uint32_t stretch = last - first + 1;
  BudgetBlock scratch(p.Memory, stretch);
  if (!scratch) return EditorMessage(p, "NOT ENOUGH MEMORY TO MOVE BLOCK");
  std::memcpy(scratch.data(), At(p, first), stretch);

  const uint32_t blockSize = blockLast - e.BlockBegin + 1;
  if (blockAbove) {
    // The lines after the block, the cursor line included, come first.
    const uint16_t m = cursorLineLast - blockLast;
    std::memcpy(At(p, first), scratch.data() + blockSize, m);
    std::memcpy(At(p, first + m), scratch.data(), blockSize);
    e.BlockBegin += m;
    e.BlockEnd += m;
    e.BlockBeginLineNo = static_cast<uint16_t>(e.CurLineNo - (e.BlockEndLineNo - e.BlockBeginLineNo));
    e.BlockEndLineNo = e.CurLineNo;
    e.CurLineStart = e.BlockBegin;
    e.CurLineNo = e.BlockBeginLineNo;
  } else {
    // The block comes first, in front of the cursor line.
    const uint16_t g = e.BlockBegin - e.CurLineStart;
    std::memcpy(At(p, first), scratch.data() + g, blockSize);
    std::memcpy(At(p, first + blockSize), scratch.data(), g);
    e.BlockBegin = e.CurLineStart;
    e.BlockEnd -= g;
    e.BlockEndLineNo = static_cast<uint16_t>(e.BlockEndLineNo - e.BlockBeginLineNo + e.CurLineNo);
    e.BlockBeginLineNo = e.CurLineNo;
  }

  ResetColumn(p);
  PutCursorLineOnCursorRow(p);
  RedrawWindow(p);
  e.LineText = LineAt(p, e.CurLineStart);
  ShowStatus(p);
}

void DeleteBlock(Program& p) {
  EditorState& e = p.editor;
  SavedPosition& position = EditorPosition(p);
  if (!CommitLine(p)) return;
  ShowMessage(p, Text(), OpenPrompt, position);
  if (AskChoice(p, "Confirm block delete (Y)es/(N)o?", "YyNn") == 'N') {
    ShowMessage(p, Text(), ClosePrompt, position);
    return;
  }
  if (!BlockMarked(p)) {
    ShowMessage(p, "BLOCK NOT MARKED", PromptError, position);
    return;
  }
  ResetColumn(p);
  const uint16_t blockLast = BlockLast(p);
  e.CurLineStart = e.BlockBegin;
  e.CurLineNo = e.BlockBeginLineNo;
  std::memmove(At(p, e.CurLineStart), At(p, blockLast + 1), e.TextEnd - blockLast);
  e.TextEnd = static_cast<uint16_t>(e.TextEnd - (blockLast - e.CurLineStart + 1));
  if (e.CurLineStart == e.TextEnd) {
    // The block reached the end: the text keeps an empty last line.
    p.TextBuffer[e.CurLineStart] = 13;
    p.TextBuffer[e.CurLineStart + 1] = 10;
    p.TextBuffer[e.CurLineStart + 2] = 26;
    e.TextEnd += 2;
  }
  e.BlockBegin = 0;
  e.BlockEnd = 0;
  ShowMessage(p, Text(), ClearAfter | ShowHelpLine | SelectEditAreaOption, position);
  PutCursorLineOnCursorRow(p);
  RedrawWindow(p);
  e.LineText = LineAt(p, e.CurLineStart);
  ShowStatus(p);
}

}  // namespace pt
