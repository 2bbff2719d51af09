// Block marking and the two block jumps of ^Q.
#include "editor/block_commands.h"

namespace pt {

namespace {

// A marker set on the far side of its partner takes the partner's place and
// the partner moves to the cursor, so the begin never lies after the end.
void SetBlockMark(EditorSession& s, bool settingEnd) {
  EditText& t = s.text;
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
  s.toShow.status = true;
}

}  // namespace

void SetBlockBegin(EditorSession& s) { SetBlockMark(s, false); }

void SetBlockEnd(EditorSession& s) { SetBlockMark(s, true); }

void UnmarkBlock(EditorSession& s) {
  s.text.UnmarkBlock();
  s.toShow.status = true;
}

namespace {

void GoToMarker(EditorSession& s, bool toEnd) {
  if (!CommitLine(s)) return;
  EditText& text = s.text;
  if (!text.BlockMarked()) return;
  text.SetCursor(toEnd ? text.BlockEnd() : text.BlockBegin());
  ShowJumpTarget(s);
}

}  // namespace

void GoToBlockBegin(EditorSession& s) { GoToMarker(s, false); }
void GoToBlockEnd(EditorSession& s) { GoToMarker(s, true); }

}  // namespace pt
