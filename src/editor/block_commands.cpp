// Block marking and the two block jumps of ^Q.
#include "editor/block_commands.h"

namespace pt {

namespace {

// A marker set on the far side of its partner takes the partner's place and
// the partner moves to the cursor, so the begin never lies after the end.
void SetBlockMark(Program& p, Mark EditText::*mark, Mark EditText::*partner, bool settingEnd) {
  EditText& t = Editor(p).text;
  const Mark other = t.*partner;
  const bool farSide = settingEnd ? other.start > t.cursor.start : other.start < t.cursor.start;
  if (other.start != 0 && farSide) {
    t.*mark = other;
    t.*partner = t.cursor;
  } else {
    t.*mark = t.cursor;
  }
  ShowStatus(p);
}

}  // namespace

void SetBlockBegin(Program& p) {
  SetBlockMark(p, &EditText::blockBegin, &EditText::blockEnd, false);
}

void SetBlockEnd(Program& p) { SetBlockMark(p, &EditText::blockEnd, &EditText::blockBegin, true); }

void UnmarkBlock(Program& p) {
  Editor(p).text.blockBegin.start = 0;
  Editor(p).text.blockEnd.start = 0;
  ShowStatus(p);
}

namespace {

void GoToMarker(Program& p, bool toEnd) {
  if (!CommitLine(p)) return;
  EditText& text = TextOf(p);
  if (!text.BlockMarked()) return;
  text.cursor = toEnd ? text.blockEnd : text.blockBegin;
  ShowJumpTarget(p);
}

}  // namespace

void GoToBlockBegin(Program& p) { GoToMarker(p, false); }
void GoToBlockEnd(Program& p) { GoToMarker(p, true); }

}  // namespace pt
