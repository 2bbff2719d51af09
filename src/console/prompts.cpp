#include <optional>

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

// A file or directory name as Unix writes it: spaces and "~" besides the
// filename keys, and "*" and "?" where a name may stand for several files.
const Text& NameKeysSet(bool wildcards) {
  static const Text set = FilenameKeysSet() + " ~";
  static const Text withWildcards = set + "*?";
  return wildcards ? withWildcards : set;
}

// How a line is entered: any text, or a name, where a "/" is taken and shown
// as "\" (as DOS takes both in a path, so a Unix path can be typed as it
// is) and Esc leaves the prompt (nothing).
enum class LineKind { Text, Name };

std::optional<Text> EnterLineOf(Program& p, Byte maxLength, const Text& allowed, LineKind kind) {
  const bool name = kind == LineKind::Name;
  Text entry;
  for (;;) {
    const Key read = ReadKey(p);
    Byte key = read.code;
    if (name && key == kEsc && !read.IsCharacter()) return std::nullopt;
    if (name && key == '/') key = '\\';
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
      const Byte answer =
          AskChoice(p, Text(kConfirmQuestion), Text(name ? "\rYyNn\x1b" : "\rYyNn"));
      if (answer == kEsc) return std::nullopt;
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

Text WithoutOuterSpaces(const Text& t) {
  int begin = 0, end = t.size();
  while (begin < end && t[begin] == ' ') ++begin;
  while (end > begin && t[end - 1] == ' ') --end;
  return t.Sub(begin, end - begin);
}

}  // namespace

Text EnterLine(Program& p, Byte maxLength, const Text& allowed) {
  return *EnterLineOf(p, maxLength, allowed, LineKind::Text);
}

Text ExpandHome(Program& p, const Text& name) {
  const bool alone = name.size() == 1;
  if (name.empty() || name[0] != '~' || (!alone && name[1] != '\\')) return name;
  Text home;
  if (!p.platform.HomeDirectory(home)) return name;
  // "~\X" under a home of "C:\" is "C:\X".
  const int restStart = !alone && !home.empty() && home.back() == '\\' ? 2 : 1;
  const int restSize = name.size() - restStart;
  // A name that would not fit is taken as it stands, never cut.
  if (home.size() + restSize > home.max()) return name;
  home += name.Sub(restStart, restSize);
  return home;
}

std::optional<Text> EnterNameLine(Program& p, Byte maxLength, bool wildcards) {
  std::optional<Text> entry = EnterLineOf(p, maxLength, NameKeysSet(wildcards), LineKind::Name);
  p.console.nameEntryCancelled = !entry;
  if (!entry) return std::nullopt;
  return ExpandHome(p, WithoutOuterSpaces(*entry));
}

}  // namespace pt
