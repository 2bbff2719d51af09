#include <algorithm>
#include <array>
#include <cstring>

#include "address_record/address_record.h"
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

// The whole text an attention code of field n stands for, or nothing.
std::string_view AttentionTextOf(std::string_view word, int n) {
  if (n != kAttentionField || word.size() != 1) return {};
  if (word[0] == '!') return kAuthorAttentionText;
  if (word[0] == '#') return kLibraryAttentionText;
  return {};
}

// Every pair of capitals, by (first - 'A') * 26 + (second - 'A'): whether it
// is a state code.
constexpr std::array<bool, 26 * 26> kIsState = [] {
  std::array<bool, 26 * 26> is{};
  for (std::string_view code : StateCodes) is[(code[0] - 'A') * 26 + (code[1] - 'A')] = true;
  return is;
}();

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

FieldShown ShownOf(std::string_view word, int n) {
  if (!word.empty() && word[0] == EmptyFieldMark) return {};
  FieldShown s;
  const std::string_view whole = AttentionTextOf(word, n);
  s.characters = whole.empty() ? std::min(static_cast<int>(word.size()), FieldWidth) : 1;
  s.length = whole.empty() ? s.characters : static_cast<int>(whole.size());
  // Callers join fields and rely on these separators.
  if (s.length < FieldWidth) ++s.length;
  if (n == kPlaceNameField && s.length < FieldWidth) ++s.length;
  return s;
}

int SkipField(const Text& line, int pos) {
  pos = WordEnd(line, pos);
  while (pos < line.size() && line[pos] == ' ') ++pos;
  return pos;
}

void AppendField(const Text& line, int pos, int n, Text& to) {
  if (pos >= line.size()) return;
  const std::string_view word(reinterpret_cast<const char*>(line.data()) + pos,
                              static_cast<size_t>(WordEnd(line, pos) - pos));
  const FieldShown s = ShownOf(word, n);
  if (s.length == 0) return;
  int length = s.characters;
  const std::string_view whole = AttentionTextOf(word, n);
  if (!whole.empty()) {
    to.Append(whole);
    length = static_cast<int>(whole.size());
  } else {
    // `to` holds at most FieldWidth: what lies beyond is never shown.
    Byte shown[FieldWidth];
    for (int i = 0; i < length; ++i) shown[i] = kShownAs[line[pos + i]];
    to.Append(std::string_view(reinterpret_cast<const char*>(shown), static_cast<size_t>(length)));
  }
  for (; length < s.length; ++length) to.push_back(' ');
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

bool IsStateCode(std::string_view twoLetters) {
  if (twoLetters.size() != 2 || !IsCapital(twoLetters[0]) || !IsCapital(twoLetters[1]))
    return false;
  return kIsState[(twoLetters[0] - 'A') * 26 + (twoLetters[1] - 'A')];
}

}  // namespace pt
