#pragma once
// Key scripts built from named keys and typed text, so that a test reads
// as the keys a user presses: KeyScript(Ctrl('K'), Ctrl('L'), "y", "A.TXT\r").
#include <string>
#include <string_view>

#include "platform/ascii.h"

namespace pt {

inline void AppendKeys(std::string& script, Byte key) { script += static_cast<char>(key); }
inline void AppendKeys(std::string& script, char key) { script += key; }
inline void AppendKeys(std::string& script, std::string_view text) { script += text; }

template <class... Parts>
std::string KeyScript(const Parts&... parts) {
  std::string script;
  (AppendKeys(script, parts), ...);
  return script;
}

// An extended key as the keyboard sends it: 0, then its scan code.
inline std::string ExtendedKey(Byte scanCode) { return KeyScript(Byte(0), scanCode); }

}  // namespace pt
