#pragma once
// Code page 437, the character set of the program's texts, and UTF-8, the
// character set of the terminal and of host file names.
#include <string>
#include <string_view>

#include "platform/text.h"

namespace pt {

// The glyph of a byte: the glyphs of 1-31 and 127 included, 0 as a space and
// 255 as a no-break space.
char32_t Cp437Glyph(Byte c);

// The byte whose glyph is code point cp (ASCII stands for itself); false when
// the code page has no such character.
bool Cp437FromCodePoint(char32_t cp, Byte& out);

// The byte a text stored in a file may hold for code point cp: only 32-126
// and 128-255, since the glyphs of the controls would change the file's
// lines and fields. False when there is none.
bool Cp437StorableByte(char32_t cp, Byte& out);

void AppendUtf8(std::string& out, char32_t cp);

// Decodes one UTF-8 character at the start of bytes. Returns the number of
// bytes it takes, 0 when bytes holds only the start of a valid character, or
// -1 when the first byte cannot begin a valid one.
int DecodeUtf8(std::string_view bytes, char32_t& cp);

// Every byte as its glyph, except the controls 1-31 and 127, which stay
// themselves (host file names may hold them).
std::string Cp437ToUtf8(std::string_view bytes);
// Every character as its byte; invalid bytes and characters the code page
// lacks become '?'.
std::string Utf8ToCp437(std::string_view utf8);

}  // namespace pt
