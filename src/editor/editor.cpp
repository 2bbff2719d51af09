// The editor's key loop: one key, one command.
#include "editor/editor.h"

#include "editor/editing_keys.h"
#include "editor/keymap.h"
#include "editor/text_rescue.h"
#include "platform/ascii.h"

namespace pt {

void ToggleInsertMode(EditorSession& s) {
  s.InsertMode = !s.InsertMode;
  SetEditCursorShape(s);
  s.toShow.status = true;
}

bool ConfirmLeaving(EditorSession& s) {
  return ConfirmInPrompt(s,
                         "Are you sure you want to leave the editor (Y)es/(N)o?\r\n{Save edit text "
                         "to file if needed}");
}

void OpenEditor(EditorSession& s) {
  StartEditor(s);
  s.history.Start(s);
  StartTextRescue(s);
}

void UndoChange(EditorSession& s) {
  if (s.history.Undo(s)) ShowRestoredText(s);
}

void RedoChange(EditorSession& s) {
  if (s.history.Redo(s)) ShowRestoredText(s);
}

Key ReadEditorKey(EditorSession& s) {
  for (;;) {
    const Key key = ReadKey(s.program);
    if (!key.IsExtended()) return key;
    if (const Byte control = ControlKeyOfExtended(key.scan)) return {control, 0};
  }
}

bool HandleEditorKey(EditorSession& s, Key key) {
  // A control code's character typed or pasted as itself (a ☺ is not ^A, a
  // ← not Esc, a ▲ or ▼ not undo or redo) is typed; one a line cannot hold
  // is dropped.
  const bool character = key.IsCharacter();
  if (character && IsExcludedCode(key.code)) return false;
  if (key.code == kEsc && !character) return ConfirmLeaving(s);
  const EditorCommand command = character ? nullptr : FirstLevelCommand(key.code);
  if (command) {
    command(s);
  } else {
    TypeCharacter(s, key.code, EditorError);
  }
  ShowChanges(s);
  s.history.Note(s, command == nullptr);
  return false;
}

void RunEditor(Program& p, EditorMemory& memory) {
  // The session holds the whole text buffer: it lives on the heap.
  const auto session = std::make_unique<EditorSession>(p, memory);
  EditorSession& s = *session;
  OpenEditor(s);
  while (!HandleEditorKey(s, ReadEditorKey(s))) {
  }
  StopTextRescue(s);
}

}  // namespace pt
