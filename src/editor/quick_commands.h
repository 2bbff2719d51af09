#pragma once
// The two larger ^Q commands, each in a file of its own.
#include "editor/edit_text.h"

namespace pt {

// ^Q^A: find, and replace after asking or all at once.
void FindAndReplace(Program& p);
// ^Q^G: the three names, then the generator, with the text and the screen
// saved around it.
void GenerateMailersFromEditor(Program& p);

}  // namespace pt
