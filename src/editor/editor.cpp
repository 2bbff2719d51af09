// The editor's key loop: one key, one command.
#include "editor/editor.h"

#include "editor/editing_keys.h"
#include "editor/text_rescue.h"

namespace pt {

void ToggleInsertMode(Program& p) {
  p.editor.InsertMode = !p.editor.InsertMode;
  SetEditCursorShape(p);
  ShowStatus(p);
}

bool ConfirmLeaving(Program& p) {
  ShowMessage(p, Text(), OpenPrompt, EditorPosition(p));
  const Byte answer = AskChoice(
      p, Text("Are you sure you want to leave the editor (Y)es/(N)o?\r\n{Save edit text to file if needed}"),
      Text("YyNn"));
  if (answer == 'Y') return true;
  ShowMessage(p, Text(), ClosePrompt, EditorPosition(p));
  return false;
}

void OpenEditor(Program& p) {
  p.editor.EditFileName.clear();
  p.editor.LineText.clear();
  StartEditor(p);
  StartTextRescue(p);
}

Byte ReadEditorKey(Program& p) {
  const Text& allowed = AllKeysSet();
  Byte first = 0, second = 0;
  do {
    first = 0;
    WaitKeyPair(p, first, second);
  } while (!allowed.Contains(first));
  return first;
}

namespace {

// The second-level commands may commit the cursor line and then refuse,
// which changes the free bytes without a status line; the loop rewrites it.
void RunSecondLevelCommand(Program& p, void (*command)(Program&)) {
  command(p);
  ShowStatus(p);
}

}  // namespace

bool HandleEditorKey(Program& p, Byte key) {
  switch (key) {
    case 1: WordLeft(p); break;
    case 2: ToggleInsertMode(p); break;
    case 3: PageDown(p); break;
    case 4: CursorRight(p); break;
    case 5: LineUp(p); break;
    case 6: WordRight(p); break;
    case 7: DeleteAtCursor(p); break;
    case 8: DeleteLeft(p); break;
    case 9: ShowQuickHelp(p); break;
    case 0:  // extended keys are never acted upon
    case 10: break;
    case 11: RunSecondLevelCommand(p, RunBlockCommand); break;
    case 13: SplitLine(p); break;
    case 16: EnterCharacterByCode(p); break;
    case 17: RunSecondLevelCommand(p, RunQuickCommand); break;
    case 18: PageUp(p); break;
    case 19: CursorLeft(p); break;
    case 20: TopOfText(p); break;
    case 21: ShowEditHelp(p); break;
    case 22: BottomOfText(p); break;
    case 23: StartOfLine(p); break;
    case 24: LineDown(p); break;
    case 25: RunSecondLevelCommand(p, ShellToSystem); break;
    case 26: EndOfLine(p); break;
    case 27: return ConfirmLeaving(p);
    default: TypeCharacter(p, key, EditorError); break;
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
