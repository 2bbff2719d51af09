// The editor's key loop: one key, one command.
#include "editor/editor.h"

#include "editor/editing_keys.h"
#include "editor/keymap.h"
#include "editor/text_rescue.h"
#include "platform/ascii.h"

namespace pt {

void ToggleInsertMode(Program& p) {
  Editor(p).InsertMode = !Editor(p).InsertMode;
  SetEditCursorShape(p);
  ShowStatus(p);
}

bool ConfirmLeaving(Program& p) {
  return ConfirmInPrompt(p,
                         "Are you sure you want to leave the editor (Y)es/(N)o?\r\n{Save edit text "
                         "to file if needed}");
}

void OpenEditor(Program& p) {
  StartEditor(p);
  Editor(p).history.Start(Editor(p));
  StartTextRescue(p);
}

void UndoChange(Program& p) {
  EditorState& e = Editor(p);
  if (e.history.Undo(e)) ShowRestoredText(p);
}

void RedoChange(Program& p) {
  EditorState& e = Editor(p);
  if (e.history.Redo(e)) ShowRestoredText(p);
}

Key ReadEditorKey(Program& p) {
  for (;;) {
    const Key key = ReadKey(p);
    if (!key.IsExtended()) return key;
    if (const Byte control = ControlKeyOfExtended(key.scan)) return {control, 0};
  }
}

bool HandleEditorKey(Program& p, Key key) {
  // A control code's character typed or pasted as itself (a ☺ is not ^A, a
  // ← not Esc, a ▲ or ▼ not undo or redo) is typed; one a line cannot hold
  // is dropped.
  const bool character = key.IsCharacter();
  if (character && IsExcludedCode(key.code)) return false;
  if (key.code == kEsc && !character) return ConfirmLeaving(p);
  const EditorCommand command = character ? nullptr : FirstLevelCommand(key.code);
  if (command) {
    command(p);
  } else {
    TypeCharacter(p, key.code, EditorError);
  }
  EditorState& e = Editor(p);
  e.history.Note(e, command == nullptr);
  return false;
}

void RunEditor(Program& p, EditorMemory& memory) {
  EditorSession session(p, memory);
  OpenEditor(p);
  while (!HandleEditorKey(p, ReadEditorKey(p))) {
  }
  StopTextRescue(p);
}

}  // namespace pt
