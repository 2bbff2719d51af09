#include <algorithm>
#include <array>
#include <cstring>

#include "mailer/mailer.h"
#include "platform/ascii.h"

namespace pt {

Text EncodeField(const Text& value) {
  Text word = value;
  EncodeFieldInPlace(word);
  return word;
}

namespace {

// How a stored character is shown: "_" stands for a space, and letters are
// capitals.
constexpr std::array<Byte, 256> kShownAs = [] {
  std::array<Byte, 256> shown{};
  for (int c = 0; c < 256; ++c) shown[c] = c == '_' ? Byte{' '} : AsciiUpper(static_cast<Byte>(c));
  return shown;
}();

// Where the word at pos ends: at the next space or the end of the line.
int WordEnd(const Text& line, int pos) {
  const int size = line.size();
  if (pos >= size) return pos;
  const void* space = std::memchr(line.data() + pos, ' ', static_cast<size_t>(size - pos));
  return space == nullptr ? size : static_cast<int>(static_cast<const Byte*>(space) - line.data());
}

}  // namespace

int SkipField(const Text& line, int pos) {
  pos = WordEnd(line, pos);
  while (pos < line.size() && line[pos] == ' ') ++pos;
  return pos;
}

void AppendField(const Text& line, int pos, int n, Text& to) {
  if (pos >= line.size() || line[pos] == EmptyFieldMark) return;
  int length = WordEnd(line, pos) - pos;
  // `to` holds at most FieldWidth: what lies beyond is never shown.
  Byte shown[FieldWidth];
  const int kept = std::min(length, FieldWidth);
  for (int i = 0; i < kept; ++i) shown[i] = kShownAs[line[pos + i]];

  const Byte code = line[pos];
  if (n == kAttentionField && length == 1 && (code == '!' || code == '#')) {
    const std::string_view whole = code == '!' ? kAuthorAttentionText : kLibraryAttentionText;
    to.Append(whole);
    length = static_cast<int>(whole.size());
  } else {
    to.Append(std::string_view(reinterpret_cast<const char*>(shown), kept));
    length = kept;
  }
  // Callers join fields and rely on these separators.
  if (length < FieldWidth) to.push_back(' ');
  if (n == kPlaceNameField && length + 1 < FieldWidth) to.push_back(' ');
}

Text GetField(const Text& line, int n) {
  int pos = 0;
  for (int i = 0; i < n; ++i) pos = SkipField(line, pos);
  Text field = Text::WithMax(FieldWidth);
  AppendField(line, pos, n, field);
  return field;
}

int FieldsOnLine(std::string_view recordLine) {
  // Column 1 is field 0 whatever it holds, as the key takes it.
  size_t at = recordLine.empty() ? 0 : 1;
  while (at < recordLine.size() && recordLine[at] != ' ') ++at;
  int fields = 0;
  while (at < recordLine.size()) {
    while (at < recordLine.size() && recordLine[at] == ' ') ++at;
    if (at == recordLine.size()) break;
    ++fields;
    while (at < recordLine.size() && recordLine[at] != ' ') ++at;
  }
  return fields;
}

}  // namespace pt
