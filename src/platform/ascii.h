#pragma once
// The control bytes the program gives a meaning to, the key of a control
// letter, and upper-casing of ASCII letters only (code page 437's accented
// letters keep their case, as the program's names and keys expect).
#include <string>
#include <string_view>

#include "platform/text.h"

namespace pt {

inline constexpr Byte kBel = 7;
inline constexpr Byte kBs = 8;
inline constexpr Byte kTab = 9;
inline constexpr Byte kLf = 10;
inline constexpr Byte kFormFeed = 12;
inline constexpr Byte kCr = 13;
inline constexpr Byte kEndOfFileMark = 26;  // ends a text file; the editor's end marker
inline constexpr Byte kEsc = 27;
inline constexpr Byte kDel = 127;  // the Backspace key of many terminals

// The key a control letter sends: Ctrl('S') is 19, Ctrl('@') is 0.
constexpr Byte Ctrl(char letter) {
  const Byte c = static_cast<Byte>(letter);
  return static_cast<Byte>((c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c) & 0x1F);
}

constexpr Byte AsciiUpper(Byte c) {
  return c >= 'a' && c <= 'z' ? static_cast<Byte>(c - 'a' + 'A') : c;
}

inline std::string AsciiUpper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(AsciiUpper(static_cast<Byte>(c)));
  return out;
}

}  // namespace pt
