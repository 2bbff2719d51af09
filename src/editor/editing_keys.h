#pragma once
// The commands of the editor's first-level keys (keymap.h says which key
// runs which).
#include "editor/edit_screen.h"

namespace pt {

// Within the cursor line.
void CursorLeft(EditorSession& s);   // ^S
void CursorRight(EditorSession& s);  // ^D
void StartOfLine(EditorSession& s);  // ^W
void EndOfLine(EditorSession& s);    // ^Z
void WordLeft(EditorSession& s);     // ^A
void WordRight(EditorSession& s);    // ^F

// To other lines.
void LineUp(EditorSession& s);        // ^E
void LineDown(EditorSession& s);      // ^X
void PageUp(EditorSession& s);        // ^R
void PageDown(EditorSession& s);      // ^C
void TopOfText(EditorSession& s);     // ^T
void BottomOfText(EditorSession& s);  // ^V

// Editing.
void DeleteAtCursor(EditorSession& s);        // ^G
void DeleteLeft(EditorSession& s);            // ^H, Backspace
void SplitLine(EditorSession& s);             // ^M, Enter
void EnterCharacterByCode(EditorSession& s);  // ^P
// Whether typing one more character at the cursor would make the line
// longer than MaxLineLength.
bool TypingIsRefused(const EditorSession& s);
// Typing one character c at the cursor (the code chosen with ^P uses
// PromptError for its refusal).
void TypeCharacter(EditorSession& s, Byte c, uint16_t refusalOptions);
// The codes a line cannot hold (a line end, or one the screen would obey:
// a bell, a backspace); ^P does not enter them and none is typed.
bool IsExcludedCode(int code);

// Undo and redo of the last change to the text: the text, the markers, the
// cursor, the window and its first column as they were, shown.
void UndoChange(EditorSession& s);  // ^_
void RedoChange(EditorSession& s);  // ^^

// Mode, help and leaving.
void ToggleInsertMode(EditorSession& s);  // ^B
void ShowQuickHelp(EditorSession& s);     // ^I
void ShowEditHelp(EditorSession& s);      // ^U
bool ConfirmLeaving(EditorSession& s);    // ESC
void ShellToSystem(EditorSession& s);     // ^Y

}  // namespace pt
