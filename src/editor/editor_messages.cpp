// The editor's messages and questions in the message area, and the commit
// of the cursor line as the commands call it.
#include "editor/edit_screen.h"
#include "platform/ascii.h"

namespace pt {

SavedPosition& EditorPosition(EditorSession& s) { return s.position; }

void ShowEditorError(EditorSession& s, std::string_view message) {
  ShowMessage(s.program, message, EditorError, EditorPosition(s));
}

bool ConfirmInPrompt(EditorSession& s, std::string_view question, std::string_view answers) {
  SavedPosition& position = EditorPosition(s);
  ShowMessage(s.program, Text(), OpenPrompt, position);
  if (AskChoice(s.program, question, answers) == 'N') {
    ShowMessage(s.program, Text(), ClosePrompt, position);
    return false;
  }
  return true;
}

Text EnterDigits(EditorSession& s, Byte maxDigits) {
  static const Text keys = Text::OfChar(kBs) + Text::OfChar(kCr) + Text("0123456789");
  return EnterLine(s.program, maxDigits, keys);
}

long DigitsValue(const Text& digits) {
  long value = 0;
  for (int i = 0; i < digits.size(); ++i) value = value * 10 + (digits[i] - '0');
  return value;
}

bool CommitLine(EditorSession& s) {
  const uint8_t firstShownBefore = s.FirstShownColumn;
  const CommitResult result = StoreLineText(s);
  if (!result.stored) ShowEditorError(s, kStringTooBigText);
  if (result.cursorMoved) {
    if (s.FirstShownColumn != firstShownBefore) s.toShow.cursorRow = true;
    s.toShow.cursor = true;
    // A refusal ends the command here: the status shows the moved cursor.
    if (!result.stored) s.toShow.status = true;
    // Drawn at once: the command goes on to ask, or to draw, from here.
    ShowChanges(s);
  }
  return result.stored;
}

}  // namespace pt
