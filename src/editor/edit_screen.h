#pragma once
// The editor's screen: the frame, the status line, the text window with the
// cursor line, and the messages and questions of the message area.
#include <string_view>

#include "console/console.h"
#include "editor/editor_state.h"

namespace pt {

inline constexpr int CursorRow = kScreenLayout.cursorRow;

// ShowMessage option sets of the editor.
inline constexpr uint16_t OpenPrompt = SaveCursor | SelectMessageAreaOption | ClearBefore;
inline constexpr uint16_t ClosePrompt =
    ClearAfter | ShowHelpLine | SelectEditAreaOption | RestoreCursor;
inline constexpr uint16_t PromptError = ClearBefore | ShowText | WaitKey | ClearAfter |
                                        ShowHelpLine | SelectEditAreaOption | RestoreCursor;
inline constexpr uint16_t EditorError = SaveCursor | SelectMessageAreaOption | PromptError;
inline constexpr uint16_t ReturnToText = ShowHelpLine | SelectEditAreaOption | RestoreCursor;

inline constexpr std::string_view kStringTooBigText =
    "STRING TOO BIG TO FIT IN EDIT BUFFER--MAKE IT SHORTER";
inline constexpr std::string_view kLineFullText = "I CANNOT ADD MORE CHARACTERS TO STRING";
inline constexpr std::string_view kBlockNotMarkedText = "BLOCK NOT MARKED";

// The cursor position the editor's messages save and restore.
SavedPosition& EditorPosition(EditorSession& s);
// A message shown straight from editing (EditorError).
void ShowEditorError(EditorSession& s, std::string_view message);
// Opens the prompt and asks question with the answers allowed; No closes the
// prompt again and gives false, Yes leaves it open.
bool ConfirmInPrompt(EditorSession& s, std::string_view question,
                     std::string_view answers = "YyNn");
// Line entry of a number of at most maxDigits digits, and its value.
Text EnterDigits(EditorSession& s, Byte maxDigits);
long DigitsValue(const Text& digits);

// Draws what the command noted in toShow, and clears it.
void ShowChanges(EditorSession& s);

// An empty text on a freshly drawn editor screen.
void StartEditor(EditorSession& s);
void ShowStatus(EditorSession& s);
void RedrawCursorRow(EditorSession& s);
void RedrawWindow(EditorSession& s);
void ScrollWindowDown(EditorSession& s);
void ScrollWindowUp(EditorSession& s);
// Cursor on CursorRow at the column of CursorColumn and FirstShownColumn.
void PlaceCursor(EditorSession& s);
// Insert or overwrite cursor shape for the display in use.
void SetEditCursorShape(EditorSession& s);

// StoreLineText with its outcome on screen: a line that does not fit is
// refused with a message, and a cursor the trim moved is shown where it is.
// False: the caller must not go on.
bool CommitLine(EditorSession& s);

// TopLineStart is CurLineStart stepped back 13 lines, so the cursor line
// shows on CursorRow under the lines before it.
void PutCursorLineOnCursorRow(EditorSession& s);
// The following line becomes the cursor line and the window's top line
// follows once the window is full; false at the last line.
bool StepDownWithWindow(EditorSession& s);
// StepDownWithWindow, and to show: the window scrolled up with the new line
// as the cursor line from column 1 (at the last line only the status).
void MoveToNextLine(EditorSession& s);
// After a jump to CurLineStart: the new cursor line from column 1, and the
// window from TopLineStart and the status to show.
void ShowNewCursorLine(EditorSession& s);
// Same, with the cursor line on CursorRow under the lines before it.
void ShowJumpTarget(EditorSession& s);
// To show: the window from TopLineStart and the cursor line from
// FirstShownColumn, as they stand, with the cursor and the status.
void ShowRestoredText(EditorSession& s);

}  // namespace pt
