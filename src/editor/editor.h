#pragma once
// The full-screen text editor.
#include "console/console.h"
#include "editor/editor_state.h"

namespace pt {

// An editor session: its key loop, on a state of its own and what memory
// keeps from the sessions before; returns when the user has confirmed
// leaving. The screen still shows the editor; the caller redraws its own.
void RunEditor(Program& p, EditorMemory& memory);

// The loop's parts, so that a caller can act between two keys.
// Starts a run: an empty text on a freshly drawn editor screen.
void OpenEditor(EditorSession& s);
// Waits for the next key the editor acts upon: a cursor or editing key comes
// as the control key that does the same, other extended keys are skipped.
Key ReadEditorKey(EditorSession& s);
// Carries out the command of one key; true when the user confirmed leaving.
bool HandleEditorKey(EditorSession& s, Key key);

}  // namespace pt
