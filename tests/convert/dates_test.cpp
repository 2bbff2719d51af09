#include "convert_fixture.h"

namespace pt {
namespace {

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
