#include <algorithm>

#include "mailer/mailer.h"
#include "platform/ascii.h"

namespace pt {

void EncodeFieldInPlace(Text& value) {
  // One pass: every run of spaces becomes one, the ends lose theirs, and
  // the letters go to upper case.
  int length = 0;
  for (int i = 0; i < value.size(); ++i) {
    const Byte c = value[i];
    if (c == ' ' && (length == 0 || value[length - 1] == ' ')) continue;
    value[length++] = AsciiUpper(c);
  }
  if (length > 0 && value[length - 1] == ' ') --length;
  value.Truncate(length);

  if (value.empty()) value = Text::OfChar(EmptyFieldMark);
  else if (value == AuthorAttentionText) value = Text("!");
  else if (value == LibraryAttentionText) value = Text("#");
  else
    for (int i = 0; i < length; ++i)
      if (value[i] == ' ') value[i] = '_';
}

Text EncodeField(const Text& value) {
  Text word = value;
  EncodeFieldInPlace(word);
  return word;
}

int SkipField(const Text& line, int pos) {
  while (pos < line.size() && line[pos] != ' ') ++pos;
  while (pos < line.size() && line[pos] == ' ') ++pos;
  return pos;
}

void AppendField(const Text& line, int pos, int n, Text& to) {
  if (pos >= line.size() || line[pos] == EmptyFieldMark) return;
  int end = pos;
  while (end < line.size() && line[end] != ' ') ++end;

  int length = end - pos;
  const Byte code = line[pos];
  if (n == AttentionField && length == 1 && (code == '!' || code == '#')) {
    const std::string_view whole = code == '!' ? AuthorAttentionText : LibraryAttentionText;
    to.Append(whole);
    length = static_cast<int>(whole.size());
  } else {
    Byte decoded[Text::kMaxLength];
    for (int i = 0; i < length; ++i) {
      const Byte c = line[pos + i];
      decoded[i] = c == '_' ? Byte{' '} : AsciiUpper(c);
    }
    to.Append(std::string_view(reinterpret_cast<const char*>(decoded), length));
    length = std::min(length, FieldWidth);
  }
  // Callers join fields and rely on these separators.
  if (length < FieldWidth) to.push_back(' ');
  if (n == PlaceNameField && length + 1 < FieldWidth) to.push_back(' ');
}

Text GetField(const Text& line, int n) {
  int pos = 0;
  for (int i = 0; i < n; ++i) pos = SkipField(line, pos);
  Text field = Text::WithMax(FieldWidth);
  AppendField(line, pos, n, field);
  return field;
}

}  // namespace pt
