/*
 * Plays one message as a fixed sequence of optional steps, each switched on by its bit in options;
 * the order here decides what happens first, not the caller.
 */
#include "console/console.h"

namespace pt {

void ShowMessage(Program& p, const Text& text, uint16_t options, SavedPosition& position) {
  if (options & SaveCursor) GetCursorPosition(p, position.column, position.row);
  if (options & SelectMessageAreaOption) SelectMessageArea(p);
  if (options & ClearBefore) ClearArea(p);
  if ((options & ShowText) && !text.empty()) {
    Write(p, TitlePrefix);
    Write(p, text);
    WriteLineEnd(p);
    Write(p, PressAnyKeyText);
  }
  if (options & NewLine) WriteLineEnd(p);
  if (options & WaitKey) {
    WaitAnyKey(p);
  }
  if (options & ClearAfter) ClearArea(p);
  if (options & ShowHelpLine) Write(p, HelpLineText);
  if (options & SelectEditAreaOption) SelectEditArea(p);
  // Comes last because selecting or clearing an area moves the cursor.
  if (options & RestoreCursor) GotoXY(p, position.column, position.row);
}

}  // namespace pt
