#pragma once
// The commands of the editor's first-level keys (the key loop's own; the
// second-level commands are in edit_text.h).
#include "editor/edit_text.h"

namespace pt {

// Within the cursor line.
void CursorLeft(Program& p);       // ^S
void CursorRight(Program& p);      // ^D
void StartOfLine(Program& p);      // ^W
void EndOfLine(Program& p);        // ^Z
void WordLeft(Program& p);         // ^A
void WordRight(Program& p);        // ^F

// To other lines.
void LineUp(Program& p);           // ^E
void LineDown(Program& p);         // ^X
void PageUp(Program& p);           // ^R
void PageDown(Program& p);         // ^C
void TopOfText(Program& p);        // ^T
void BottomOfText(Program& p);     // ^V

// Editing.
void DeleteAtCursor(Program& p);   // ^G
void DeleteLeft(Program& p);       // ^H, Backspace
void SplitLine(Program& p);        // ^M, Enter
void EnterCharacterByCode(Program& p);  // ^P
// Whether typing one more character at the cursor would make the line
// longer than MaxLineLength.
bool TypingIsRefused(const Program& p);

// Mode, help and leaving.
void ToggleInsertMode(Program& p); // ^B
void ShowQuickHelp(Program& p);    // ^I
void ShowEditHelp(Program& p);     // ^U
bool ConfirmLeaving(Program& p);   // ESC

// The character at position column of LineText; past its end a space.
Byte CharAt(const Program& p, int column);

}  // namespace pt
