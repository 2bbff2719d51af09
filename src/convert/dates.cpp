// Dates of the lists (month/day/year) and of dBase files (YYYYMMDD) become
// day-MON-year.
#include <cstring>

#include "convert/convert.h"

namespace pt {

namespace {

bool IsDigit(Byte c) { return c >= '0' && c <= '9'; }

// The month a text of decimal digits names, or 0 when it names none.
int MonthOf(std::string_view digits) {
  if (digits.empty()) return 0;
  int month = 0;
  for (const char c : digits) {
    if (!IsDigit(static_cast<Byte>(c))) return 0;
    month = month * 10 + (c - '0');
    if (month > 12) return 0;
  }
  return month;
}

// The longest list date: the day and the year of a value of the longest,
// the month's name, two dashes and the century.
constexpr size_t kLongestListDate = Text::kMaxLength + 8;

// The list date of v written at to: its length, or 0 when v is none.
size_t ListDateInto(std::string_view v, std::string_view centuryDigits, Byte* to) {
  const size_t firstSlash = v.find('/');
  if (firstSlash == std::string_view::npos) return 0;
  const size_t secondSlash = v.find('/', firstSlash + 1);
  if (secondSlash == std::string_view::npos) return 0;
  const int month = MonthOf(v.substr(0, firstSlash));
  if (month == 0) return 0;
  std::string_view day = v.substr(firstSlash + 1, secondSlash - firstSlash - 1);
  if (!day.empty() && day[0] == '0') day.remove_prefix(1);
  const std::string_view year = v.substr(secondSlash + 1);
  size_t n = 0;
  const auto put = [&](std::string_view part) {
    if (part.empty()) return;  // an empty view may hold no pointer
    std::memcpy(to + n, part.data(), part.size());
    n += part.size();
  };
  put(day);
  put("-");
  put(MonthNames[month - 1]);
  put("-");
  if (year.size() == 2 && centuryDigits == kCenturyByYear)
    put(year >= "50" ? "19" : "20");
  else if (year.size() == 2)
    put(centuryDigits);
  put(year);
  return n;
}

}  // namespace

Text ConvertListDate(const Text& value, const Text& centuryDigits) {
  Byte date[kLongestListDate];
  const size_t length = ListDateInto(value.view(), centuryDigits.view(), date);
  if (length == 0) return value;
  return Text(std::string_view(reinterpret_cast<const char*>(date), length));
}

void ConvertListDateInPlace(Text& value, const Text& centuryDigits) {
  Byte date[kLongestListDate];
  const size_t length = ListDateInto(value.view(), centuryDigits.view(), date);
  if (length > 0) value = std::string_view(reinterpret_cast<const char*>(date), length);
}

size_t ConvertDbaseDateInto(std::string_view field, Byte* to) {
  if (field.size() != 8) return 0;
  for (const char c : field)
    if (!IsDigit(static_cast<Byte>(c))) return 0;
  const int month = (field[4] - '0') * 10 + (field[5] - '0');
  if (month < 1 || month > 12) return 0;
  size_t n = 0;
  if (field[6] != '0') to[n++] = static_cast<Byte>(field[6]);
  to[n++] = static_cast<Byte>(field[7]);
  to[n++] = '-';
  std::memcpy(to + n, MonthNames[month - 1].data(), 3);
  n += 3;
  to[n++] = '-';
  std::memcpy(to + n, field.data(), 4);
  return n + 4;
}

}  // namespace pt
