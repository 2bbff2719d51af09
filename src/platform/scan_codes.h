#pragma once
// The PC keyboard's scan codes, as an extended key (a 0 first) brings them:
// the key parser makes them, the editor's key table reads them.
#include "platform/text.h"

namespace pt::scan {

inline constexpr Byte kBackTab = 15;

inline constexpr Byte kHome = 71;
inline constexpr Byte kUp = 72;
inline constexpr Byte kPageUp = 73;
inline constexpr Byte kLeft = 75;
inline constexpr Byte kCenter = 76;  // keypad 5
inline constexpr Byte kRight = 77;
inline constexpr Byte kEnd = 79;
inline constexpr Byte kDown = 80;
inline constexpr Byte kPageDown = 81;
inline constexpr Byte kInsert = 82;
inline constexpr Byte kDelete = 83;

inline constexpr Byte kCtrlLeft = 115;
inline constexpr Byte kCtrlRight = 116;
inline constexpr Byte kCtrlEnd = 117;
inline constexpr Byte kCtrlPageDown = 118;
inline constexpr Byte kCtrlHome = 119;
inline constexpr Byte kCtrlPageUp = 132;
inline constexpr Byte kCtrlUp = 141;
inline constexpr Byte kCtrlCenter = 143;
inline constexpr Byte kCtrlDown = 145;
inline constexpr Byte kCtrlInsert = 146;
inline constexpr Byte kCtrlDelete = 147;

inline constexpr Byte kAltHome = 151;
inline constexpr Byte kAltUp = 152;
inline constexpr Byte kAltPageUp = 153;
inline constexpr Byte kAltLeft = 155;
inline constexpr Byte kAltRight = 157;
inline constexpr Byte kAltEnd = 159;
inline constexpr Byte kAltDown = 160;
inline constexpr Byte kAltPageDown = 161;
inline constexpr Byte kAltInsert = 162;
inline constexpr Byte kAltDelete = 163;

// The function keys F1 to F12 (n), plain and with Shift, Ctrl or Alt: F1-F10
// are runs of ten, F11 and F12 came later and sit apart.
constexpr Byte F(int n) { return static_cast<Byte>(n <= 10 ? 58 + n : 122 + n); }
constexpr Byte ShiftF(int n) { return static_cast<Byte>(n <= 10 ? 83 + n : 124 + n); }
constexpr Byte CtrlF(int n) { return static_cast<Byte>(n <= 10 ? 93 + n : 126 + n); }
constexpr Byte AltF(int n) { return static_cast<Byte>(n <= 10 ? 103 + n : 128 + n); }

// No keys of the PC keyboard: the characters of codes 1 to 31 (☺ to ▼ typed
// or pasted as themselves), which are not the control keys that send the
// same codes (Ctrl-A to Ctrl-_, Tab, Enter, Esc). A key read gives each as
// its code with a scan of its own, Character(code).
inline constexpr Byte kFirstCharacterCode = 1;
inline constexpr Byte kLastCharacterCode = 31;
constexpr bool HasCharacterScan(Byte code) {
  return code >= kFirstCharacterCode && code <= kLastCharacterCode;
}
// 211 to 241, above every scan of the keyboard.
constexpr Byte Character(Byte code) { return static_cast<Byte>(210 + code); }
// The code of a character's scan; 0 for any other scan.
constexpr Byte CodeOfCharacter(Byte scanCode) {
  const Byte code = static_cast<Byte>(scanCode - 210);
  return scanCode > 210 && HasCharacterScan(code) ? code : 0;
}
inline constexpr Byte kCharacter30 = Character(30);  // ▲
inline constexpr Byte kCharacter31 = Character(31);  // ▼

}  // namespace pt::scan
