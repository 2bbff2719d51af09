// The ^K prefix, block marking and the two block jumps of ^Q.
#include "editor/block_commands.h"

namespace pt {

bool BlockMarked(const Program& p) {
  return p.editor.BlockBegin != 0 && p.editor.BlockEnd != 0;
}

uint16_t LineLast(const Program& p, uint16_t lineStart) {
  uint16_t next = lineStart;
  NextLine(p, next);
  return next == lineStart ? p.editor.TextEnd - 1 : next - 1;
}

uint16_t BlockLast(const Program& p) { return LineLast(p, p.editor.BlockEnd); }

void PutCursorLineOnCursorRow(Program& p) {
  p.editor.TopLineStart = p.editor.CurLineStart;
  for (int i = 0; i < CursorRow - 1; ++i) PreviousLine(p, p.editor.TopLineStart);
}

void SetBlockBegin(Program& p) {
  EditorState& e = p.editor;
  if (e.BlockEnd != 0 && e.BlockEnd < e.CurLineStart) {
    // Below the end marker: the old end becomes the begin.
    e.BlockBegin = e.BlockEnd;
    e.BlockBeginLineNo = e.BlockEndLineNo;
    e.BlockEnd = e.CurLineStart;
    e.BlockEndLineNo = e.CurLineNo;
  } else {
    e.BlockBegin = e.CurLineStart;
    e.BlockBeginLineNo = e.CurLineNo;
  }
  ShowStatus(p);
}

void SetBlockEnd(Program& p) {
  EditorState& e = p.editor;
  if (e.BlockBegin != 0 && e.BlockBegin > e.CurLineStart) {
    e.BlockEnd = e.BlockBegin;
    e.BlockEndLineNo = e.BlockBeginLineNo;
    e.BlockBegin = e.CurLineStart;
    e.BlockBeginLineNo = e.CurLineNo;
  } else {
    e.BlockEnd = e.CurLineStart;
    e.BlockEndLineNo = e.CurLineNo;
  }
  ShowStatus(p);
}

void UnmarkBlock(Program& p) {
  p.editor.BlockBegin = 0;
  p.editor.BlockEnd = 0;
  ShowStatus(p);
}

namespace {

void GoToMarker(Program& p, bool toEnd) {
  EditorState& e = p.editor;
  if (!CommitLine(p)) return;
  if (!BlockMarked(p)) return;
  e.CurLineStart = toEnd ? e.BlockEnd : e.BlockBegin;
  e.CurLineNo = toEnd ? e.BlockEndLineNo : e.BlockBeginLineNo;
  ResetColumn(p);
  PutCursorLineOnCursorRow(p);
  RedrawWindow(p);
  e.LineText = LineAt(p, e.CurLineStart);
  ShowStatus(p);
}

}  // namespace

Byte ReadSecondKey(Program& p) {
  Byte first = 0, second = 0;
  do {
    first = 0;
    WaitKeyPair(p, first, second);
  } while (first == 0);
  return first;
}

void GoToBlockBegin(Program& p) { GoToMarker(p, false); }
void GoToBlockEnd(Program& p) { GoToMarker(p, true); }

void RunBlockCommand(Program& p) {
  switch (ReadSecondKey(p)) {
    case 2: SetBlockBegin(p); break;
    case 11: SetBlockEnd(p); break;
    case 21: UnmarkBlock(p); break;
    case 3: CopyBlock(p); break;
    case 22: MoveBlock(p); break;
    case 25: DeleteBlock(p); break;
    case 18: ReadBlockFromDisk(p); break;
    case 23: WriteBlockToDisk(p); break;
    case 12: LoadFile(p); break;
    case 19: SaveFile(p); break;
    default: break;
  }
}

}  // namespace pt
