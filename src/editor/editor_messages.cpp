// The editor's messages and questions in the message area, and the commit
// of the cursor line as the commands call it.
#include "editor/edit_screen.h"
#include "platform/ascii.h"

namespace pt {

SavedPosition& EditorPosition(Program& p) { return Editor(p).position; }

void ShowEditorError(Program& p, std::string_view message) {
  ShowMessage(p, message, EditorError, EditorPosition(p));
}

bool ConfirmInPrompt(Program& p, std::string_view question, std::string_view answers) {
  SavedPosition& position = EditorPosition(p);
  ShowMessage(p, Text(), OpenPrompt, position);
  if (AskChoice(p, question, answers) == 'N') {
    ShowMessage(p, Text(), ClosePrompt, position);
    return false;
  }
  return true;
}

Text EnterDigits(Program& p, Byte maxDigits) {
  static const Text keys = Text::OfChar(kBs) + Text::OfChar(kCr) + Text("0123456789");
  return EnterLine(p, maxDigits, keys);
}

long DigitsValue(const Text& digits) {
  long value = 0;
  for (int i = 0; i < digits.size(); ++i) value = value * 10 + (digits[i] - '0');
  return value;
}

bool CommitLine(Program& p) {
  const uint8_t firstShownBefore = Editor(p).FirstShownColumn;
  const CommitResult result = StoreLineText(p);
  if (!result.stored) ShowEditorError(p, kStringTooBigText);
  if (result.cursorMoved) {
    if (Editor(p).FirstShownColumn != firstShownBefore) RedrawCursorRow(p);
    PlaceCursor(p);
    // A refusal ends the command here: the status shows the moved cursor.
    if (!result.stored) ShowStatus(p);
  }
  return result.stored;
}

}  // namespace pt
