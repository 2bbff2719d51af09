/*
 * Checks the row of text that stands for one directory entry in the browser. Packed builds the DOS
 * date and time, each RowCase pairs an entry with the row it must give, and one loop compares them
 * whole, spaces included.
 */
#include <gtest/gtest.h>

#include "console/browser.h"

namespace pt {
namespace {

// A packed date and time from its raw fields, so fields DOS cannot hold as
// calendar values (month 0 or 13, odd seconds) can be built too.
uint32_t Packed(unsigned yearsSince1980, unsigned month, unsigned day, unsigned hour,
                unsigned minute, unsigned twoSeconds) {
  // Year, month and day take 7, 4 and 5 bits: 7 March 1991 gives 11 * 512 + 3 * 32 + 7 = 5735.
  // Nothing is masked, so a month above 15 would spill into the year.
  const uint32_t date = (yearsSince1980 << 9) | (month << 5) | day;
  const uint32_t time = (hour << 11) | (minute << 5) | twoSeconds;
  return (date << 16) | time;
}

struct RowCase {
  const char* what;
  DirEntry entry;
  const char* row;
};

// Seconds come in two-second steps: the stored field is half of them.
TEST(DirEntryRowTest, ShowsNameSizeDateTimeAndAttributeWords) {
  const RowCase cases[] = {
      {"file",
       {Text("LIST.ADR"), 1234, Packed(11, 3, 7, 9, 5, 4), kAttrArchive},
       "LIST.ADR  1234  7-MAR-1991  9.05.08  ARCHIVE "},
      {"empty file without attributes",
       {Text("EMPTY"), 0, Packed(0, 1, 1, 0, 0, 0), 0},
       "EMPTY  0  1-JAN-1980  0.00.00  "},
      {"directory",
       {Text("SUB"), 0, Packed(12, 12, 31, 23, 59, 29), kAttrDirectory},
       "SUB\\  31-DEC-1992  23.59.58  "},
      {"directory keeps its other words",
       {Text(".."), 0, Packed(12, 5, 14, 14, 35, 0), kAttrDirectory | kAttrArchive},
       "..\\  14-MAY-1992  14.35.00  ARCHIVE "},
      {"volume label",
       {Text("MAILERS"), 77, Packed(12, 5, 14, 14, 35, 0), kAttrVolumeLabel},
       "MAILERS  14-MAY-1992  14.35.00  VOLBL "},
      {"file attribute words in order",
       {Text("IO.SYS"), 22398, Packed(7, 6, 2, 12, 0, 0),
        kAttrArchive | kAttrSystem | kAttrHidden | kAttrReadOnly},
       "IO.SYS  22398  2-JUN-1987  12.00.00  RDONLY HIDN SYS ARCHIVE "},
      {"every word in order",
       {Text("ODD"), 0, Packed(127, 11, 30, 1, 1, 1), kAttrAll & ~kAttrDirectory},
       "ODD  30-NOV-2107  1.01.02  RDONLY HIDN SYS VOLBL ARCHIVE "},
      {"month 0",
       {Text("A"), 5, Packed(10, 0, 5, 8, 0, 0), kAttrArchive},
       "A  5  5-???"
       "-1990  8.00.00  ARCHIVE "},
      {"month 13",
       {Text("B"), 5, Packed(10, 13, 5, 8, 0, 0), kAttrArchive},
       "B  5  5-???"
       "-1990  8.00.00  ARCHIVE "},
      {"month 15",
       {Text("C"), 5, Packed(10, 15, 5, 8, 0, 0), kAttrArchive},
       "C  5  5-???"
       "-1990  8.00.00  ARCHIVE "},
  };
  for (const RowCase& c : cases) EXPECT_EQ(DirEntryRow(c.entry).str(), c.row) << c.what;
}

}  // namespace
}  // namespace pt
