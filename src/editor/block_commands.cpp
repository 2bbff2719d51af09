// Block marking and the two block jumps of ^Q.
#include "editor/block_commands.h"

namespace pt {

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
  ShowJumpTarget(p);
}

}  // namespace

void GoToBlockBegin(Program& p) { GoToMarker(p, false); }
void GoToBlockEnd(Program& p) { GoToMarker(p, true); }

}  // namespace pt
