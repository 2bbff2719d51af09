// ^P: a character chosen by its code, with an optional table of the codes.
#include "editor/editing_keys.h"
#include "platform/ascii.h"

namespace pt {

// Their glyphs are not shown in the table either.
bool IsExcludedCode(int code) {
  return code == 0 || code == kBel || code == kBs || code == kLf || code == kCr;
}

namespace {

constexpr int kAsciiTablePages = 8;

void ShowAsciiTablePage(EditorSession& s, int page) {
  ClearArea(s.program);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 8; ++c) {
      const int code = page * 32 + c * 4 + r;
      WriteChar(s.program, IsExcludedCode(code) ? Byte(' ') : static_cast<Byte>(code));
      Write(s.program, PaddedNumber(code, 4));
      Write(s.program, "     ");
    }
  }
  Write(s.program, PressAnyKeyText);
  WaitAnyKey(s.program);
}

// Asks until the entry is a code that can be typed; there is no way out.
Byte AskCharacterCode(EditorSession& s) {
  for (;;) {
    ClearArea(s.program);
    Write(s.program,
          "Type in ASCII code [1-6,9,11,12,14-255], use bksp to del num(s) & press enter.");
    WriteLineEnd(s.program);
    const Text entry = EnterDigits(s, 3);
    if (entry.empty()) continue;
    if (entry.size() == 3 && entry.view() > std::string_view("255")) continue;
    const long code = DigitsValue(entry);
    if (!IsExcludedCode(static_cast<int>(code))) return static_cast<Byte>(code);
  }
}

}  // namespace

void EnterCharacterByCode(EditorSession& s) {
  ShowMessage(s.program, Text(), OpenPrompt, EditorPosition(s));
  if (AskChoice(s.program, Text("View ASCII table [cr]|(Y)es/(N)o?"), Text("\rYyNn")) == 'Y')
    for (int page = 0; page < kAsciiTablePages; ++page) ShowAsciiTablePage(s, page);
  ClearArea(s.program);
  const Byte code = AskCharacterCode(s);
  if (TypingIsRefused(s)) {
    ShowMessage(s.program, kLineFullText, PromptError, EditorPosition(s));
    return;
  }
  ShowMessage(s.program, Text(), ClosePrompt, EditorPosition(s));
  TypeCharacter(s, code, PromptError);
}

}  // namespace pt
