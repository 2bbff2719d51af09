#pragma once
// The commands of the editor's first-level keys (keymap.h says which key
// runs which).
#include "editor/edit_screen.h"

namespace pt {

// Within the cursor line.
void CursorLeft(Program& p);   // ^S
void CursorRight(Program& p);  // ^D
void StartOfLine(Program& p);  // ^W
void EndOfLine(Program& p);    // ^Z
void WordLeft(Program& p);     // ^A
void WordRight(Program& p);    // ^F

// To other lines.
void LineUp(Program& p);        // ^E
void LineDown(Program& p);      // ^X
void PageUp(Program& p);        // ^R
void PageDown(Program& p);      // ^C
void TopOfText(Program& p);     // ^T
void BottomOfText(Program& p);  // ^V

// Editing.
void DeleteAtCursor(Program& p);        // ^G
void DeleteLeft(Program& p);            // ^H, Backspace
void SplitLine(Program& p);             // ^M, Enter
void EnterCharacterByCode(Program& p);  // ^P
// Whether typing one more character at the cursor would make the line
// longer than MaxLineLength.
bool TypingIsRefused(const Program& p);
// Typing one character c at the cursor (the code chosen with ^P uses
// PromptError for its refusal).
void TypeCharacter(Program& p, Byte c, uint16_t refusalOptions);
// The codes a line cannot hold (a line end, or one the screen would obey:
// a bell, a backspace); ^P does not enter them and none is typed.
bool IsExcludedCode(int code);

// Undo and redo of the last change to the text: the text, the markers, the
// cursor, the window and its first column as they were, shown.
void UndoChange(Program& p);  // ^_
void RedoChange(Program& p);  // ^^

// Mode, help and leaving.
void ToggleInsertMode(Program& p);  // ^B
void ShowQuickHelp(Program& p);     // ^I
void ShowEditHelp(Program& p);      // ^U
bool ConfirmLeaving(Program& p);    // ESC
void ShellToSystem(Program& p);     // ^Y

}  // namespace pt
