#include "console/console.h"

namespace pt {

namespace {
constexpr std::string_view kConfirmQuestion = "\r\nIs this string correct [cr]|(Y)es/(N)o?";
}  // namespace

Text UpperCase(const Text& t) {
  Text r = t;
  for (int i = 0; i < r.size(); ++i) r[i] = AsciiUpper(r[i]);
  return r;
}

const Text& FilenameKeysSet() {
  static const Text set = [] {
    Text s;
    s += Byte{kBs};
    s += Byte{kCr};
    s += "abcdefghijklmnopqrstuvwxyz";
    s += "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    s += "0123456789";
    s += "!@#$%&-_(){}`':\\.";
    return s;
  }();
  return set;
}

const Text& AllKeysSet() {
  static const Text set = [] {
    Text s;
    for (int c = 1; c <= 255; ++c) s += static_cast<Byte>(c);
    return s;
  }();
  return set;
}

Byte AskChoice(Program& p, const Text& prompt, const Text& allowed) {
  if (!prompt.empty()) Write(p, prompt);
  Byte key = 0;
  for (;;) {
    const Key read = ReadKey(p);
    key = read.code;
    // A control code's character is no answer (a pasted ♪ is not Enter).
    if (key != 0 && !read.IsCharacter() && allowed.Contains(key)) break;
  }
  if (key == kCr && allowed.size() > 1) key = allowed[1];
  return UpperCaseChar(key);
}

namespace {

// slashIsBackslash: a "/" is taken and shown as "\", as DOS takes both in a
// path, so a Unix path can be typed as it is.
Text EnterLineOf(Program& p, Byte maxLength, const Text& allowed, bool slashIsBackslash) {
  Text entry;
  for (;;) {
    const Key read = ReadKey(p);
    Byte key = read.code;
    if (slashIsBackslash && key == '/') key = '\\';
    if (key == 0 || !allowed.Contains(key)) continue;
    if (key == kBel || key == kLf) continue;
    // A control code's character is entered, not obeyed; a backspace or a
    // line end cannot be shown in the line and is dropped.
    if (read.IsCharacter() && (key == kBs || key == kCr)) continue;
    if (key == kBs) {
      if (!entry.empty()) {
        entry.Truncate(entry.size() - 1);
        Write(p, "\b \b");
      }
      continue;
    }
    if (key == kCr) {
      Byte column = 0, row = 0;
      GetCursorPosition(p, column, row);
      const Byte answer = AskChoice(p, Text(kConfirmQuestion), Text("\rYyNn"));
      if (answer == 'Y') return entry;
      entry.clear();
      WriteChar(p, kCr);
      Write(p, BlankLineText);
      GotoXY(p, 1, row);
      Write(p, BlankLineText);
      WriteChar(p, kCr);
      continue;
    }
    if (entry.size() < maxLength) {
      entry += key;
      WriteChar(p, key);
    }
  }
}

}  // namespace

Text EnterLine(Program& p, Byte maxLength, const Text& allowed) {
  return EnterLineOf(p, maxLength, allowed, false);
}

Text EnterNameLine(Program& p, Byte maxLength, bool wildcards) {
  static const Text withWildcards = FilenameKeysSet() + "*?";
  return EnterLineOf(p, maxLength, wildcards ? withWildcards : FilenameKeysSet(), true);
}

}  // namespace pt
