#include <random>
#include <string>

#include "convert_fixture.h"

namespace pt {
namespace {

// A dBase date field as the record holds it: converted, or unchanged.
Text ConvertDbaseDate(const Text& field) {
  Byte date[kDbaseDateLength];
  const size_t length = ConvertDbaseDateInto(field.view(), date);
  if (length == 0) return field;
  return Text(std::string_view(reinterpret_cast<const char*>(date), length));
}

// The dates as first written, a text for each part: the reference for the
// converters' form.
int MonthOfText(const Text& digits) {
  if (digits.empty()) return 0;
  int month = 0;
  for (int i = 0; i < digits.size(); ++i) {
    if (digits[i] < '0' || digits[i] > '9') return 0;
    month = month * 10 + (digits[i] - '0');
    if (month > 12) return 0;
  }
  return month;
}

Text DayMonthYearOfTexts(Text day, int month, const Text& year) {
  if (!day.empty() && day[0] == '0') day.Erase(0, 1);
  Text date;
  return date.Append(day)
      .Append(std::string_view("-"))
      .Append(MonthNames[month - 1])
      .Append(std::string_view("-"))
      .Append(year);
}

Text ListDateOfTexts(const Text& value, const Text& centuryDigits) {
  const int firstSlash = value.IndexOf('/');
  if (firstSlash < 0) return value;
  const int secondSlash = value.Find(Text("/"), firstSlash + 1);
  if (secondSlash < 0) return value;
  const int month = MonthOfText(value.Sub(0, firstSlash));
  if (month == 0) return value;
  Text year = value.Sub(secondSlash + 1, value.size());
  if (year.size() == 2) {
    Text withCentury;
    year = withCentury.Append(centuryDigits).Append(year);
  }
  return DayMonthYearOfTexts(value.Sub(firstSlash + 1, secondSlash - firstSlash - 1), month, year);
}

Text DbaseDateOfTexts(const Text& field) {
  if (field.size() != 8) return field;
  for (int i = 0; i < 8; ++i)
    if (field[i] < '0' || field[i] > '9') return field;
  const int month = MonthOfText(field.Sub(4, 2));
  if (month == 0) return field;
  return DayMonthYearOfTexts(field.Sub(6, 2), month, field.Sub(0, 4));
}

TEST(Dates, ConvertAsTheTextByTextFormDoesForArbitraryValues) {
  std::mt19937 random(1989);
  // Slashes, digits, months at their edges and long parts that reach the
  // 255-character cut.
  const std::string kPieces[] = {"/",
                                 "/",
                                 "0",
                                 "1",
                                 "9",
                                 "12",
                                 "13",
                                 "007",
                                 "89",
                                 "1991",
                                 "x",
                                 " ",
                                 "~",
                                 std::string(120, '5'),
                                 std::string(250, '0')};
  const char* const kCenturies[] = {"", "1", "19", "20"};
  std::uniform_int_distribution<int> pieces(0, 7), piece(0, std::size(kPieces) - 1), century(0, 3),
      digit('0', '9'), other(0, 9);
  for (int round = 0; round < 20000; ++round) {
    std::string s;
    for (int n = pieces(random); n > 0; --n) s += kPieces[piece(random)];
    const Text value(s), centuryDigits(kCenturies[century(random)]);
    ASSERT_EQ(ConvertListDate(value, centuryDigits).str(),
              ListDateOfTexts(value, centuryDigits).str())
        << '"' << s << "\" century \"" << centuryDigits.str() << '"';

    std::string field(round % 5 == 0 ? other(random) : 8, ' ');
    for (char& c : field) c = static_cast<char>(other(random) == 0 ? 'x' : digit(random));
    ASSERT_EQ(ConvertDbaseDate(Text(field)).str(), DbaseDateOfTexts(Text(field)).str()) << field;
  }
}

TEST(ListDate, MonthDayYearBecomesDayMonthNameYear) {
  struct Case {
    const char* value;
    const char* century;
    const char* converted;
  } cases[] = {
      {"12/05/89", "19", "5-DEC-1989"},
      {"3/7/1991", "19", "7-MAR-1991"},
      {"12/05/89", "", "5-DEC-89"},
      {"01/31/05", "20", "31-JAN-2005"},  // a leading zero of the year stays
      {"007/10/2001", "19", "10-JUL-2001"},
      {"2/03/1", "19", "3-FEB-1"},
      {"2/3/4/5", "19", "3-FEB-4/5"},
      // Not a month/day/year date: left as it stands.
      {"~", "19", "~"},
      {"12-05-89", "19", "12-05-89"},
      {"12/0589", "19", "12/0589"},
      {"13/05/89", "19", "13/05/89"},
      {"0/05/89", "19", "0/05/89"},
      {"/05/89", "19", "/05/89"},
      {"X1/05/89", "19", "X1/05/89"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ConvertListDate(Text(c.value), Text(c.century)), c.converted) << c.value;
}

// The list converter converts value 14 where it stands: as the by-value
// form, up to the 255-character cut.
TEST(ListDate, InPlaceAsByValue) {
  const std::string cases[] = {"12/05/89",
                               "3/7/1991",
                               "2/3/4/5",
                               "13/05/89",
                               "~",
                               "",
                               "1/" + std::string(200, '0') + "/" + std::string(52, '9'),
                               "1/" + std::string(250, '7') + "/89"};
  for (const std::string& c : cases)
    for (const char* century : {"", "19"}) {
      Text value(c);
      ConvertListDateInPlace(value, Text(century));
      EXPECT_EQ(value, ConvertListDate(Text(c), Text(century))) << c << ' ' << century;
    }
}

TEST(DbaseDate, EightDigitsYearMonthDay) {
  struct Case {
    const char* field;
    const char* converted;
  } cases[] = {
      {"19891205", "5-DEC-1989"}, {"20001231", "31-DEC-2000"}, {"19910110", "10-JAN-1991"},
      {"        ", "        "},   {"19891305", "19891305"},    {"19890005", "19890005"},
      {"1989120", "1989120"},     {"198912055", "198912055"},  {"1989-2-5", "1989-2-5"},
  };
  for (const Case& c : cases) EXPECT_EQ(ConvertDbaseDate(Text(c.field)), c.converted) << c.field;
}

}  // namespace
}  // namespace pt
