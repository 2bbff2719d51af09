#pragma once
// The editor's text model and screen primitives, shared by the key loop, the
// quick commands and the block and file commands.
#include "console/console.h"

namespace pt {

inline constexpr int MaxLoadSize = 60000;
inline constexpr int MaxLineLength = 253;
inline constexpr int CursorRow = 14;  // row of EditArea that shows the cursor line

// ShowMessage option sets of the editor.
inline constexpr uint16_t OpenPrompt = 0x380;
inline constexpr uint16_t ClosePrompt = 0x00F;
inline constexpr uint16_t EditorError = 0x3DF;
inline constexpr uint16_t PromptError = 0x0DF;
inline constexpr uint16_t ReturnToText = 0x007;

// The cursor position the editor's messages save and restore.
SavedPosition& EditorPosition(Program& p);

// Text model.
void StartEditor(Program& p);
void ResetEditState(Program& p);
void ResetColumn(Program& p);
Text LineAt(const Program& p, uint16_t lineStart);
void TrimLineText(Program& p);
bool CommitLine(Program& p);
void NextLine(const Program& p, uint16_t& position);
void PreviousLine(const Program& p, uint16_t& position);
// Makes the following line the cursor line (CurLineStart and CurLineNo
// only); false at the last line.
bool StepCursorLineDown(Program& p);
void DeleteCurrentLine(Program& p);
// Makes TextBuffer[first..last] (just read from a file, plus two spare bytes
// at its end) into well-formed lines: CR LF, a lone CR and a lone LF each
// become one line end, a line longer than MaxLineLength is broken after its
// MaxLineLength-th character, 0, 7 and 8 become spaces. The text after the
// stretch moves with the growth (TextEnd too). Data ending with CR LF gets one
// more, empty, line; a lone CR or LF at its end is completed by the spare
// bytes. Needs ConformedGrowth(first, last) more bytes of room above TextEnd
// (without it, it falls back to cutting in place and loses characters).
// Returns the position of the line feed that ends the stretch's last line.
uint16_t ConformText(Program& p, uint16_t first, uint16_t last);
// How many bytes ConformText adds to the stretch [first, last].
uint32_t ConformedGrowth(const Program& p, uint16_t first, uint16_t last);
// Same, for data not yet in TextBuffer (the data only, without spare bytes).
uint32_t ConformedGrowth(const Byte* data, uint32_t size);

// Screen.
void ShowStatus(Program& p);
void RedrawCursorRow(Program& p);
void RedrawWindow(Program& p);
void ScrollWindowDown(Program& p);
void ScrollWindowUp(Program& p);
// Cursor on CursorRow at the column of CursorColumn and FirstShownColumn.
void PlaceCursor(Program& p);
// Insert or overwrite cursor shape for the display in use.
void SetEditCursorShape(Program& p);
// Sets TopLineStart to CurLineStart stepped back 13 lines and redraws the
// window (the cursor line from its first character).
void CenterWindowOnCursor(Program& p);

// Typing one character c at the cursor (the code chosen with ^P uses
// PromptError for its refusal).
void TypeCharacter(Program& p, Byte c, uint16_t refusalOptions);

// Second-level commands.
void RunQuickCommand(Program& p);
void RunBlockCommand(Program& p);
void ShellToSystem(Program& p);

}  // namespace pt
