// Dates of the lists (month/day/year) and of dBase files (YYYYMMDD) become
// day-MON-year.
#include "convert/convert.h"

namespace pt {

namespace {

bool IsDigit(Byte c) { return c >= '0' && c <= '9'; }

// The month a text of decimal digits names, or 0 when it names none.
int MonthOf(const Text& digits) {
  if (digits.empty()) return 0;
  int month = 0;
  for (int i = 0; i < digits.size(); ++i) {
    if (!IsDigit(digits[i])) return 0;
    month = month * 10 + (digits[i] - '0');
    if (month > 12) return 0;
  }
  return month;
}

Text DayMonthYear(Text day, int month, const Text& year) {
  if (!day.empty() && day[0] == '0') day.Erase(0, 1);
  return day + "-" + MonthNames[month - 1] + "-" + year;
}

}  // namespace

Text ConvertListDate(const Text& value, const Text& centuryDigits) {
  const int firstSlash = value.IndexOf('/');
  if (firstSlash < 0) return value;
  const int secondSlash = value.Find(Text("/"), firstSlash + 1);
  if (secondSlash < 0) return value;
  const int month = MonthOf(value.Sub(0, firstSlash));
  if (month == 0) return value;
  Text year = value.Sub(secondSlash + 1, value.size());
  if (year.size() == 2) year = centuryDigits + year;
  return DayMonthYear(value.Sub(firstSlash + 1, secondSlash - firstSlash - 1), month, year);
}

Text ConvertDbaseDate(const Text& field) {
  if (field.size() != 8) return field;
  for (int i = 0; i < 8; ++i)
    if (!IsDigit(field[i])) return field;
  const int month = MonthOf(field.Sub(4, 2));
  if (month == 0) return field;
  return DayMonthYear(field.Sub(6, 2), month, field.Sub(0, 4));
}

}  // namespace pt
