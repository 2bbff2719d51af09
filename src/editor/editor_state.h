#pragma once
// The editor's state: the text with its cursor line's working copy, the
// columns, the names and the find and replace texts. Nothing here writes
// on the screen; what the screen must show is returned.
#include "editor/edit_text.h"
#include "editor/undo_history.h"
#include "mailer/mailer.h"
#include "program.h"

namespace pt {

// What the editor keeps from one session to the next, for the whole run of
// the program.
struct EditorMemory {
  // ^Y's program, chosen at its first use (a new text does not forget it; a
  // failed run of it does).
  Text CommandProcessorName;
  // ^Q^G's three names, offered again at its next use.
  MailerFiles mailerFiles;
};

// What a command changed that the screen must show, drawn once when the key's
// command ends, in this order: the whole window, the window scrolled down a
// row, scrolled up a row, the cursor row, the cursor, the status line.
struct ChangesToShow {
  bool window = false;
  bool scrollDown = false;
  bool scrollUp = false;
  bool cursorRow = false;
  bool cursor = false;
  bool status = false;
};

// One session's state: the text and all that the editor keeps around it.
struct EditorState {
  explicit EditorState(EditorMemory& memory)
      : CommandProcessorName(memory.CommandProcessorName), mailerFiles(memory.mailerFiles) {}
  EditorState(const EditorState&) = delete;
  EditorState& operator=(const EditorState&) = delete;

  EditText text;
  UndoHistory history;
  bool InsertMode = true;
  uint8_t CursorColumn = 1;
  uint8_t FirstShownColumn = 1;
  ChangesToShow toShow;
  // The cursor that the editor's messages save and restore.
  SavedPosition position;
  Text EditFileName;
  // The current directory of its drive when the name was given: ^KS writes
  // the same file after a browse has moved the current directory.
  Text editFileDirectory;
  Text WorkText;
  // Find and replace.
  Text FindText = Text::WithMax(79);
  Text ReplaceText = Text::WithMax(79);
  uint16_t ChangeCount = 0;
  bool ReplaceAll = false;
  // Block and file transfer.
  Text TransferFileName;
  // Kept in the editor's memory (EditorMemory).
  Text& CommandProcessorName;
  MailerFiles& mailerFiles;
};

// An editor session, which RunEditor makes and hands to every command: its
// state, and the program it runs in for the console, the platform and the
// memory budget.
struct EditorSession : EditorState {
  EditorSession(Program& p, EditorMemory& memory) : EditorState(memory), program(p) {}
  Program& program;
};

// The empty text: one empty line; every text, find and replace field
// emptied and the state reset.
void ClearText(EditorState& e);
void ResetEditState(EditorState& e);
void ResetColumn(EditorState& e);
// LineText afresh from the stored cursor line.
void FetchCursorLine(EditorState& e);

// The character at position column of LineText; past its end a space.
inline Byte CharAt(const EditorState& e, int column) { return e.text.LineTextCharAt(column); }
// A space typed at the end of the line, under the cursor, goes where the
// line grew past its kept length (LineChanged then set).
void DropSpaceUnderCursorAtEnd(EditorState& e);
// FirstShownColumn for a cursor column that may lie right of the window:
// the cursor then stands in its last column.
void BringCursorColumnIntoView(EditorState& e);
// Removes the stored cursor line (the last line becomes empty instead); the
// cursor and LineText stay.
void DeleteCurrentLine(EditorState& e);

struct CommitResult {
  bool stored = true;        // false: the line does not fit in the free bytes
  bool cursorMoved = false;  // the trimmed end took the cursor back to it
};
// Writes LineText back over the cursor line when LineChanged is set; either
// way LineChanged ends cleared. The cursor column never stays past the end
// of a line the trim shortened (FirstShownColumn follows it).
CommitResult StoreLineText(EditorState& e);

}  // namespace pt
