#include "mailer/mailer.h"

namespace pt {

Text EncodeField(const Text& value) {
  Text v = value;
  for (int i = v.Find(Text("  ")); i >= 0; i = v.Find(Text("  "), i)) v.Erase(i, 1);
  if (!v.empty() && v.back() == ' ') v.Truncate(v.size() - 1);
  if (!v.empty() && v[0] == ' ') v.Erase(0, 1);
  if (v.empty()) return Text::OfChar(EmptyFieldMark);

  const Text upper = UpperCase(v);
  if (upper == AuthorAttentionText) return Text("!");
  if (upper == LibraryAttentionText) return Text("#");
  for (int i = 0; i < v.size(); ++i)
    if (v[i] == ' ') v[i] = '_';
  return UpperCase(v);
}

Text GetField(const Text& line, int n) {
  int pos = 0;
  for (int i = 0; i < n; ++i) {
    while (pos < line.size() && line[pos] != ' ') ++pos;
    while (pos < line.size() && line[pos] == ' ') ++pos;
  }
  Text field = Text::WithMax(FieldWidth);
  if (pos >= line.size() || line[pos] == EmptyFieldMark) return field;

  for (; pos < line.size() && line[pos] != ' '; ++pos)
    field.push_back(line[pos] == '_' ? Byte{' '} : line[pos]);
  if (n == AttentionField) {
    if (field == "!") field = AuthorAttentionText;
    else if (field == "#") field = LibraryAttentionText;
  }
  // Callers join fields and rely on these separators.
  if (field.size() < FieldWidth) field.push_back(' ');
  if (n == PlaceNameField && field.size() < FieldWidth) field.push_back(' ');
  return UpperCase(field);
}

}  // namespace pt
