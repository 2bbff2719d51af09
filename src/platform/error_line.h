#pragma once
// How every line for standard error reads, from wherever it is written:
// "parceltron: ", what happened (for an error: the file or setting, the
// cause and "(code N)"), and one line end. Names and values a user gave may
// hold any byte; a control byte in them is shown escaped, so a line is
// always one line and never drives the terminal.
#include <cstddef>
#include <string>
#include <string_view>

namespace pt {

inline constexpr std::string_view kErrorLinePrefix = "parceltron: ";

// The escape of one byte into out (room for 4): "\n", "\r", "\t", or a
// backslash and three octal digits ("\033") for the other controls (0-31,
// 127); any other byte as itself. Returns the bytes written. Safe in a
// signal handler.
size_t EscapeControlByte(unsigned char c, char* out);

// The whole line for words (UTF-8, or bytes as the host gave them).
std::string ErrorLineText(std::string_view words);

}  // namespace pt
