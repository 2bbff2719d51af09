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

// Built from the parts in one text, without a text for each part.
Text DayMonthYear(std::string_view day, int month, std::string_view century,
                  std::string_view year) {
  if (!day.empty() && day[0] == '0') day.remove_prefix(1);
  Text date;
  date.Append(day).Append(std::string_view("-")).Append(MonthNames[month - 1]);
  date.Append(std::string_view("-")).Append(century).Append(year);
  return date;
}

}  // namespace

Text ConvertListDate(const Text& value, const Text& centuryDigits) {
  const std::string_view v = value.view();
  const size_t firstSlash = v.find('/');
  if (firstSlash == std::string_view::npos) return value;
  const size_t secondSlash = v.find('/', firstSlash + 1);
  if (secondSlash == std::string_view::npos) return value;
  const int month = MonthOf(v.substr(0, firstSlash));
  if (month == 0) return value;
  const std::string_view year = v.substr(secondSlash + 1);
  return DayMonthYear(v.substr(firstSlash + 1, secondSlash - firstSlash - 1), month,
                      year.size() == 2 ? centuryDigits.view() : std::string_view(), year);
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

Text ConvertDbaseDate(const Text& field) {
  Byte date[kDbaseDateLength];
  const size_t length = ConvertDbaseDateInto(field.view(), date);
  if (length == 0) return field;
  return Text(std::string_view(reinterpret_cast<const char*>(date), length));
}

}  // namespace pt
