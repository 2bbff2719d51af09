// The editor's key loop: one key, one command.
#include "editor/editor.h"

#include "editor/editing_keys.h"
#include "editor/keymap.h"
#include "platform/ascii.h"
#include "editor/text_rescue.h"

namespace pt {

void ToggleInsertMode(Program& p) {
  Editor(p).InsertMode = !Editor(p).InsertMode;
  SetEditCursorShape(p);
  ShowStatus(p);
}

bool ConfirmLeaving(Program& p) {
  return ConfirmInPrompt(
      p, "Are you sure you want to leave the editor (Y)es/(N)o?\r\n{Save edit text to file if needed}");
}

void OpenEditor(Program& p) {
  StartEditor(p);
  StartTextRescue(p);
}

Byte ReadEditorKey(Program& p) {
  Byte first = 0, second = 0;
  for (;;) {
    first = 0;
    second = 0;
    WaitKeyPair(p, first, second);
    if (first != 0) return first;
    if (const Byte key = ControlKeyOfExtended(second)) return key;
  }
}

bool HandleEditorKey(Program& p, Byte key) {
  if (key == kEsc) return ConfirmLeaving(p);
  if (const EditorCommand command = FirstLevelCommand(key)) {
    command(p);
  } else {
    TypeCharacter(p, key, EditorError);
  }
  return false;
}

void RunEditor(Program& p) {
  OpenEditor(p);
  while (!HandleEditorKey(p, ReadEditorKey(p))) {
  }
  StopTextRescue(p);
}

}  // namespace pt
