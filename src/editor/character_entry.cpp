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

void ShowAsciiTablePage(Program& p, int page) {
  ClearArea(p);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 8; ++c) {
      const int code = page * 32 + c * 4 + r;
      WriteChar(p, IsExcludedCode(code) ? Byte(' ') : static_cast<Byte>(code));
      Write(p, PaddedNumber(code, 4));
      Write(p, "     ");
    }
  }
  Write(p, PressAnyKeyText);
  WaitAnyKey(p);
}

// Asks until the entry is a code that can be typed; there is no way out.
Byte AskCharacterCode(Program& p) {
  for (;;) {
    ClearArea(p);
    Write(p, "Type in ASCII code [1-6,9,11,12,14-255], use bksp to del num(s) & press enter.");
    WriteLineEnd(p);
    const Text entry = EnterDigits(p, 3);
    if (entry.empty()) continue;
    if (entry.size() == 3 && entry.view() > std::string_view("255")) continue;
    const long code = DigitsValue(entry);
    if (!IsExcludedCode(static_cast<int>(code))) return static_cast<Byte>(code);
  }
}

}  // namespace

void EnterCharacterByCode(Program& p) {
  ShowMessage(p, Text(), OpenPrompt, EditorPosition(p));
  if (AskChoice(p, Text("View ASCII table [cr]|(Y)es/(N)o?"), Text("\rYyNn")) == 'Y')
    for (int page = 0; page < kAsciiTablePages; ++page) ShowAsciiTablePage(p, page);
  ClearArea(p);
  const Byte code = AskCharacterCode(p);
  if (TypingIsRefused(p)) {
    ShowMessage(p, kLineFullText, PromptError, EditorPosition(p));
    return;
  }
  ShowMessage(p, Text(), ClosePrompt, EditorPosition(p));
  TypeCharacter(p, code, PromptError);
}

}  // namespace pt
