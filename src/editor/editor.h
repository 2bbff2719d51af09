#pragma once
// The full-screen text editor.
#include "console/console.h"

namespace pt {

// The editor's key loop; returns when the user has confirmed leaving. The
// screen still shows the editor; the caller redraws its own.
void RunEditor(Program& p);

}  // namespace pt
