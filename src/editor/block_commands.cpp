// Block marking and the two block jumps of ^Q.
#include "editor/block_commands.h"

namespace pt {

namespace {

// A marker set on the far side of its partner takes the partner's place and
// the partner moves to the cursor, so the begin never lies after the end.
void SetBlockMark(Program& p, bool settingEnd) {
  EditText& t = Editor(p).text;
  const Mark other = settingEnd ? t.BlockBegin() : t.BlockEnd();
  const Mark cursor = t.Cursor();
  const bool farSide = settingEnd ? other.start > cursor.start : other.start < cursor.start;
  if (other.start != 0 && farSide) {
    // The partner takes the far side; the marker set goes to the cursor.
    if (settingEnd)
      t.MarkBlock(cursor, other);
    else
      t.MarkBlock(other, cursor);
  } else if (settingEnd)
    t.SetBlockEnd(cursor);
  else
    t.SetBlockBegin(cursor);
  ShowStatus(p);
}

}  // namespace

void SetBlockBegin(Program& p) { SetBlockMark(p, false); }

void SetBlockEnd(Program& p) { SetBlockMark(p, true); }

void UnmarkBlock(Program& p) {
  Editor(p).text.UnmarkBlock();
  ShowStatus(p);
}

namespace {

void GoToMarker(Program& p, bool toEnd) {
  if (!CommitLine(p)) return;
  EditText& text = TextOf(p);
  if (!text.BlockMarked()) return;
  text.SetCursor(toEnd ? text.BlockEnd() : text.BlockBegin());
  ShowJumpTarget(p);
}

}  // namespace

void GoToBlockBegin(Program& p) { GoToMarker(p, false); }
void GoToBlockEnd(Program& p) { GoToMarker(p, true); }

}  // namespace pt
