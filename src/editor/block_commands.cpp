// Block marking and the two block jumps of ^Q.
#include "editor/block_commands.h"

namespace pt {

void SetBlockBegin(Program& p) {
  EditorState& e = Editor(p);
  if (e.text.blockEnd.start != 0 && e.text.blockEnd.start < e.text.cursor.start) {
    // Below the end marker: the old end becomes the begin.
    e.text.blockBegin.start = e.text.blockEnd.start;
    e.text.blockBegin.lineNo = e.text.blockEnd.lineNo;
    e.text.blockEnd.start = e.text.cursor.start;
    e.text.blockEnd.lineNo = e.text.cursor.lineNo;
  } else {
    e.text.blockBegin.start = e.text.cursor.start;
    e.text.blockBegin.lineNo = e.text.cursor.lineNo;
  }
  ShowStatus(p);
}

void SetBlockEnd(Program& p) {
  EditorState& e = Editor(p);
  if (e.text.blockBegin.start != 0 && e.text.blockBegin.start > e.text.cursor.start) {
    e.text.blockEnd.start = e.text.blockBegin.start;
    e.text.blockEnd.lineNo = e.text.blockBegin.lineNo;
    e.text.blockBegin.start = e.text.cursor.start;
    e.text.blockBegin.lineNo = e.text.cursor.lineNo;
  } else {
    e.text.blockEnd.start = e.text.cursor.start;
    e.text.blockEnd.lineNo = e.text.cursor.lineNo;
  }
  ShowStatus(p);
}

void UnmarkBlock(Program& p) {
  Editor(p).text.blockBegin.start = 0;
  Editor(p).text.blockEnd.start = 0;
  ShowStatus(p);
}

namespace {

void GoToMarker(Program& p, bool toEnd) {
  EditorState& e = Editor(p);
  if (!CommitLine(p)) return;
  if (!TextOf(p).BlockMarked()) return;
  e.text.cursor.start = toEnd ? e.text.blockEnd.start : e.text.blockBegin.start;
  e.text.cursor.lineNo = toEnd ? e.text.blockEnd.lineNo : e.text.blockBegin.lineNo;
  ShowJumpTarget(p);
}

}  // namespace

void GoToBlockBegin(Program& p) { GoToMarker(p, false); }
void GoToBlockEnd(Program& p) { GoToMarker(p, true); }

}  // namespace pt
