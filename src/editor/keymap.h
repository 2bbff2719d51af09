#pragma once
// The editor's keys and the commands they run: the first level, and the
// second keys after ^Q and ^K.
#include "program.h"

namespace pt {

struct EditorSession;

using EditorCommand = void (*)(EditorSession&);

struct KeyCommand {
  Byte key;
  EditorCommand command;
};

// The command of a first-level key; nullptr for a key that is typed into the
// text (ESC, leaving, is the key loop's own).
EditorCommand FirstLevelCommand(Byte key);
// The control key an extended key (its scan code) stands for at the first
// level; 0 for one the editor passes over.
Byte ControlKeyOfExtended(Byte scanCode);

// ^Q and ^K: wait for the second key, run its command. A key without a
// command ends the prefix; extended keys are passed over.
void RunQuickCommand(EditorSession& s);
void RunBlockCommand(EditorSession& s);

}  // namespace pt
