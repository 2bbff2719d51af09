// Lengths and percentages as people write them: a comma or a point for
// the decimal mark, a unit or none, and two of them apart by a space, a
// semicolon or an x.
#include <cmath>
#include <vector>

#include "settings/setting_lines.h"
#include "settings/settings.h"

namespace pt {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A sign, digits and at most one decimal mark; the rest (the unit) is left
// in text. No exponent, no inf or nan.
bool ReadNumber(std::string_view& text, double& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  double whole = 0, fraction = 0, scale = 1;
  bool digits = false, mark = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      digits = true;
      if (mark) {
        scale /= 10;
        fraction += (c - '0') * scale;
      } else {
        whole = whole * 10 + (c - '0');
      }
    } else if ((c == '.' || c == ',') && !mark) {
      mark = true;
    } else {
      break;
    }
  }
  if (!digits || whole > 1e6) return false;
  value = (whole + fraction) * (negative ? -1 : 1);
  text.remove_prefix(i);
  return true;
}

bool ReadUnit(std::string_view unit, double& inchesPerUnit) {
  unit = TrimSpaces(unit);
  std::string u;
  for (char c : unit) u += Lower(c);
  if (u.empty() || u == "in") {
    inchesPerUnit = 1;
  } else if (u == "mm") {
    inchesPerUnit = 1 / 25.4;
  } else if (u == "cm") {
    inchesPerUnit = 1 / 2.54;
  } else if (u == "pt") {
    inchesPerUnit = 1 / 72.0;
  } else {
    return false;
  }
  return true;
}

bool IsUnitWord(std::string_view word) {
  double unused = 0;
  return !word.empty() && !IsDigit(word[0]) && ReadUnit(word, unused);
}

// The one or two parts of a pair, or false when there are more.
bool SplitPair(std::string_view text, std::vector<std::string_view>& parts) {
  parts.clear();
  text = TrimSpaces(text);
  for (const char separator : {';', 'x', 'X'})
    if (const size_t at = text.find(separator); at != std::string_view::npos) {
      parts = {TrimSpaces(text.substr(0, at)), TrimSpaces(text.substr(at + 1))};
      return parts[1].find_first_of(";xX") == std::string_view::npos;
    }
  // Words apart by spaces; a unit alone is the word before it's.
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    const std::string_view word = text.substr(start, i - start);
    if (word.empty()) break;
    if (!parts.empty() && IsUnitWord(word)) {
      const char* begin = parts.back().data();
      parts.back() =
          std::string_view(begin, static_cast<size_t>(word.data() + word.size() - begin));
    } else {
      parts.push_back(word);
    }
  }
  return parts.size() <= 2;
}

constexpr std::string_view kLengthWords =
    "is not one length or two (across, then down), each a number and in, mm, cm or pt, "
    "such as \"0,5 1,0\" or \"12.7mm;25.4mm\"";

}  // namespace

bool ParseLength(std::string_view text, double& inches, std::string& reason) {
  text = TrimSpaces(text);
  double value = 0, perUnit = 1;
  if (!ReadNumber(text, value) || !ReadUnit(text, perUnit)) {
    reason = "is not a length, a number and in, mm, cm or pt, such as \"0,5\" or \"12.7mm\"";
    return false;
  }
  inches = value * perUnit;
  return true;
}

bool ParseLengthPair(std::string_view text, double& across, double& down, std::string& reason) {
  std::vector<std::string_view> parts;
  double values[2] = {0, 0};
  bool ok = SplitPair(text, parts) && !parts.empty();
  for (size_t i = 0; ok && i < parts.size(); ++i) {
    std::string unused;
    ok = ParseLength(parts[i], values[i], unused);
  }
  if (!ok) {
    reason = kLengthWords;
    return false;
  }
  across = values[0];
  down = parts.size() == 2 ? values[1] : values[0];
  return true;
}

bool ParsePercentPair(std::string_view text, double& across, double& down, std::string& reason) {
  std::vector<std::string_view> parts;
  double values[2] = {0, 0};
  bool ok = SplitPair(text, parts) && !parts.empty();
  for (size_t i = 0; ok && i < parts.size(); ++i) {
    std::string_view part = parts[i];
    ok = ReadNumber(part, values[i]);
    part = TrimSpaces(part);
    if (!part.empty() && part.front() == '%') part.remove_prefix(1);
    ok = ok && part.empty() && values[i] >= 50 && values[i] <= 200;
  }
  if (!ok) {
    reason =
        "is not one percentage or two (across, then down), each from 50 to 200, such as "
        "\"100,5 99,8\"";
    return false;
  }
  across = values[0];
  down = parts.size() == 2 ? values[1] : values[0];
  return true;
}

}  // namespace pt
