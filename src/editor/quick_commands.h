#pragma once
// The commands of the ^Q prefix (the block jumps are in block_commands.h).
#include "editor/edit_screen.h"

namespace pt {

// ^Q^D, ^Q^I: the cursor line deleted; an empty line inserted below it.
void DeleteLine(EditorSession& s);
void InsertBlankLine(EditorSession& s);
// ^Q^P: the line of a number typed in.
void GoToLineNumber(EditorSession& s);
// ^Q^R: the address block of the cursor line's record.
void ShowAddressBlock(EditorSession& s);
// ^Q^A: find, and replace after asking or all at once.
void FindAndReplace(EditorSession& s);
// ^Q^G: the three names, then the generator, with the text and the screen
// saved around it.
void GenerateMailersFromEditor(EditorSession& s);

}  // namespace pt
