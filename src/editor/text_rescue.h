#pragma once
// Nothing typed is lost when the terminal goes away: while the editor runs,
// a text that changed since it was started, loaded or saved is written, as
// ^KS writes it, to PARCELTRON.SAV (or .SAV.1, .SAV.2, ...; never over a
// file) in the directory the program was started in.
#include "editor/editor_state.h"

namespace pt {

// From the editor's start to its end: the text is rescued if it changed.
void StartTextRescue(EditorSession& s);
void StopTextRescue(EditorSession& s);
// The text as it now stands counts as unchanged (after a load or a save).
void KeepTextAsUnchanged(EditorSession& s);
// Whether the text differs from the one last started, loaded or saved: what
// would make a rescue file.
bool TextHasUnsavedChanges(const EditorSession& s);

}  // namespace pt
