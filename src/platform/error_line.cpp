#include "platform/error_line.h"

namespace pt {

size_t EscapeControlByte(unsigned char c, char* out) {
  if (c >= 32 && c != 127) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  out[0] = '\\';
  switch (c) {
    case '\n': out[1] = 'n'; return 2;
    case '\r': out[1] = 'r'; return 2;
    case '\t': out[1] = 't'; return 2;
    default:
      out[1] = static_cast<char>('0' + (c >> 6));
      out[2] = static_cast<char>('0' + ((c >> 3) & 7));
      out[3] = static_cast<char>('0' + (c & 7));
      return 4;
  }
}

std::string ErrorLineText(std::string_view words) {
  std::string line(kErrorLinePrefix);
  line.reserve(line.size() + words.size() + 1);
  char escaped[4];
  for (const char c : words)
    line.append(escaped, EscapeControlByte(static_cast<unsigned char>(c), escaped));
  line += '\n';
  return line;
}

}  // namespace pt
