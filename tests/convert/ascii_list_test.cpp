#include <string>
#include <vector>

#include "convert_fixture.h"

namespace pt {
namespace {

class AsciiListTest : public ConvertTest {
 protected:
  void SetUp() override {
    ConvertTest::SetUp();
    platform.AddDirectory("C:\\OUT");
  }
  // Converts C:\LIST.TXT into C:\OUT with Y at the first line.
  void Convert(const std::string& list, const std::string& answers = "Y") {
    platform.AddFile("C:\\LIST.TXT", list);
    platform.PushKeys(ConversionKeys("LIST.TXT", "OUT") + answers);
    ConvertAsciiList(p);
    EXPECT_EQ(platform.PendingKeys(), 0u);
  }
  std::string Out(int n) { return platform.FileContents("C:\\OUT\\" + std::to_string(n) + ".ADR"); }
  static std::vector<std::string> Lines(const std::string& file) {
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = file.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(file.substr(at, end - at));
    return lines;
  }
};

TEST_F(AsciiListTest, HeadingIsCopiedAndRecordsAreGroupedByTwenty) {
  const std::string list = "Members 1992\r\n\r\n" + ListOf(40) + "LAST\r\nONLY\r\n";
  platform.AddFile("C:\\LIST.TXT", list);
  platform.PushKeys(ConversionKeys("list.txt", "out") + "n\rY");
  ConvertAsciiList(p);
  EXPECT_EQ(platform.PendingKeys(), 0u);
  EXPECT_EQ(Out(1),
            "  Members 1992\r\n"
            "  \r\n"
            "\r\n"
            "  R1V17 R1V15 R1V18 R1V6 R1V5 R1V4 R1V3 R1V2 R1V1 R1V8 R1V7 R1V9 R1V10 R1V11 R1V12 "
            "R1V13 5-DEC-1989 R1V19 R1V20\r\n"
            "  R2V17 R2V15 R2V18 R2V6 R2V5 R2V4 R2V3 R2V2 R2V1 R2V8 R2V7 R2V9 R2V10 R2V11 R2V12 "
            "R2V13 5-DEC-1989 R2V19 R2V20\r\n"
            "  ~ ~ ~ ~ ~ ~ ~ ONLY LAST ~ ~ ~ ~ ~ ~ ~ ~ ~ ~\r\n");
  EXPECT_EQ(platform.FileContents("C:\\LIST.TXT"), list);
  EXPECT_FALSE(platform.Exists("C:\\OUT\\2.ADR"));
  EXPECT_EQ(platform.OpenFileCount(), 0);
  EXPECT_EQ(p.Memory.Free(), p.Memory.Capacity());
}

// Both prompts take a Unix path as typed: the file dialog and the target.
TEST_F(AsciiListTest, SlashesTypedAtThePromptsAreBackslashes) {
  platform.AddDirectory("C:\\LISTS");
  platform.AddFile("C:\\LISTS\\LIST.TXT", ListOf(20));
  platform.PushKeys(ConversionKeys("/lists/list.txt", "c:/out/") + "Y");
  ConvertAsciiList(p);
  EXPECT_EQ(platform.PendingKeys(), 0u);
  EXPECT_TRUE(platform.Exists("C:\\OUT\\1.ADR"));
  const std::string& s = platform.StreamText();
  EXPECT_NE(s.find("\\lists\\list.txt\r\nIs this string correct"), std::string::npos) << s;
  EXPECT_NE(s.find("c:\\out\\\r\nIs this string correct"), std::string::npos) << s;
}

TEST_F(AsciiListTest, ScreensOfARun) {
  Convert(ListOf(20));
  const std::string& s = platform.StreamText();
  const std::vector<std::string> expected = {
      "For ASCII $M$ file...\r\n",
      "Type in valid directory for ASCII .ADR file(s) and press enter or bksp to fix\r\n"
      "{If disk swapping is desired, do it to the root directory of a different drive}\r\n",
      "Total conversion time at 4.77 MHz: about 0 hours, 0 minutes, 0 seconds\r\n",
      "(C)ontinue or (Q)uit?\r\n\r\n"
      "Type in first two digits of the year (e.g. 19 for the years 1900-1999)\r\n"
      "{use backspace to fix and press enter to continue}\r\n",
      "\r\nIs this the first field of a record [cr]|(N)o/(Y)es?\r\n",
      std::string("\r") + std::string(BlankLineText) + "\rR1V1",
      " please wait...",
  };
  size_t at = 0;
  for (const std::string& part : expected) {
    const size_t found = s.find(part, at);
    ASSERT_NE(found, std::string::npos) << part;
    at = found + part.size();
  }
  EXPECT_EQ(Row(10), " please wait...");  // on the question's row
  EXPECT_EQ(Row(11), "");
}

// Y at line 1 of a list of n lines: how many records are written, and the
// last record's value 1.
TEST_F(AsciiListTest, RecordsFromLineCounts) {
  struct Case {
    int lines;
    size_t records;
  } cases[] = {{1, 0}, {2, 1}, {19, 1}, {20, 1}, {21, 1}, {22, 2}, {39, 2}, {40, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    Convert(ListOf(c.lines));
    const std::vector<std::string> lines = Lines(Out(1));
    ASSERT_EQ(lines.size(), c.records + 1);
    EXPECT_EQ(lines[0], "");
    platform.RemoveFile("C:\\OUT\\1.ADR");
    platform.RemoveFile("C:\\LIST.TXT");
  }
}

TEST_F(AsciiListTest, YesOnTheLastLineWritesNoRecord) {
  Convert("A\r\nB\r\n", "\rY");
  EXPECT_EQ(Out(1), "  A\r\n\r\n");
  // No answer at all: every line is copied.
  platform.RemoveFile("C:\\OUT\\1.ADR");
  platform.RemoveFile("C:\\LIST.TXT");
  Convert("A\r\nB", "NN");
  EXPECT_EQ(Out(1), "  A\r\n  B\r\n\r\n");
}

TEST_F(AsciiListTest, MixedLineEndsNulAndEndMark) {
  std::string list = ListOf(20);
  // CR LF, lone LF and lone CR all end a line; a NUL is a character.
  list.replace(list.find("R1V2\r\n"), 6, std::string("R1\0V2\n", 6));
  list.replace(list.find("R1V3\r\n"), 6, "R1V3\r");
  list += "R2V1\r\n\x1aR2V2\r\n";
  Convert(list);
  const std::vector<std::string> lines = Lines(Out(1));
  ASSERT_EQ(lines.size(), 2u);  // the line after the end mark is not read
  EXPECT_NE(lines[1].find(std::string(" R1V3 R1\0V2 R1V1 ", 17)), std::string::npos);
}

// A huge line is one value of 255 characters; the record line keeps of it
// what fits in 253 characters, far more than the attention line prints.
TEST_F(AsciiListTest, HugeLineIsOneValueCutToFitALine) {
  std::string list = std::string(10'000'000, 'L') + "\r\n" + ListOf(19).substr(6);
  Convert(list);
  const std::vector<std::string> lines = Lines(Out(1));
  ASSERT_EQ(lines.size(), 3u);  // too long for one line: split
  // The line would have been 315 characters: value 1 gives up the 62 over.
  EXPECT_EQ(lines[1].size(), 253u);
  EXPECT_NE(lines[1].find(" R1V2 " + std::string(255 - 62, 'L') + " "), std::string::npos);
}

// A heading line is cut to fit a line too; the conversion ends with one row
// that counts what was cut, and a run that cut nothing shows no such row.
TEST_F(AsciiListTest, CutsAreCountedInOneRowAtTheEnd) {
  const std::string row = "PARCELTRON 1.1 - 2 VALUE(S) CUT TO FIT A LINE; NOTHING PRINTED CHANGED";
  const std::string heading(255, 'H');
  Convert(heading + "\r\n" + std::string(255, 'L') + "\r\n" + ListOf(19).substr(6), "\rY");
  const std::vector<std::string> lines = Lines(Out(1));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "  " + heading.substr(0, 251));
  EXPECT_EQ(Out(1).size(), 253u + 2 + 2 + 253 + 2 + lines[3].size() + 2);
  EXPECT_TRUE(Shown(row + "\r\n")) << platform.StreamText();

  platform.RemoveFile("C:\\OUT\\1.ADR");
  platform.ClearStreamText();
  Convert(ListOf(20));
  EXPECT_FALSE(Shown("CUT TO FIT"));
}

// The file that reaches exactly 24000 bytes goes on; the record that takes
// it to 24001 or more is its last.
TEST_F(AsciiListTest, FileIsSwitchedAfterTheRecordThatPassesTheLimit) {
  const std::string value1(102, 'A');  // a record of 142 bytes
  auto records = [&](int n) {
    std::string s;
    for (int r = 0; r < n; ++r) {
      s += value1 + "\r\n";
      for (int k = 2; k <= 20; ++k) s += "X\r\n";
    }
    return s;
  };
  // 2 + 169 x 142 = 24000: the 170th record is still in 1.ADR.
  Convert(records(171));
  EXPECT_EQ(Out(1).size(), 24000u + 142u);
  EXPECT_EQ(Lines(Out(2)).size(), 1u);
  platform.RemoveFile("C:\\OUT\\1.ADR");
  platform.RemoveFile("C:\\OUT\\2.ADR");
  platform.RemoveFile("C:\\LIST.TXT");
  // A heading of 139 + 4 bytes: 168 records make 24001.
  Convert(std::string(139, 'H') + "\r\n" + records(169), "NY");
  EXPECT_EQ(Out(1).size(), 24001u);
  EXPECT_EQ(Lines(Out(2)).size(), 1u);
}

TEST_F(AsciiListTest, KeyTypedDuringTheConversionStopsIt) {
  platform.AddFile("C:\\LIST.TXT", ListOf(2000));
  platform.PushKeys(ConversionKeys("LIST.TXT", "OUT") + "Y");
  platform.PushKey(' ', 300);  // typed while records are converted
  PushLateKeys(" N");
  ConvertAsciiList(p);
  EXPECT_TRUE(Shown(" please wait...User interrupt! Press any key to continue..."));
  const size_t written = Lines(Out(1)).size();
  EXPECT_GT(written, 1u);
  EXPECT_LT(written, 100u);
  EXPECT_EQ(platform.OpenFileCount(), 0);
  EXPECT_EQ(platform.PendingKeys(), 0u);
  EXPECT_EQ(p.Memory.Free(), p.Memory.Capacity());

  // The address file is closed as after any other step: a failing close is
  // reported.
  platform.ClearStreamText();
  platform.RemoveFile("C:\\OUT\\1.ADR");
  platform.FailNextClose();
  platform.PushKeys(ConversionKeys("LIST.TXT", "OUT") + "Y");
  platform.PushKey(' ', 300);
  PushLateKeys("  N");
  ConvertAsciiList(p);
  EXPECT_TRUE(
      Shown("User interrupt! Press any key to continue...\r\n\r\nPARCELTRON 1.1 - THE DISK "
            "IN THE DEFAULT DRIVE BECAME FULL WHEN CLOSING THE FILE NAMED \r\nOUT\\1.ADR"));
  EXPECT_EQ(platform.OpenFileCount(), 0);
  EXPECT_EQ(platform.PendingKeys(), 0u);
}

// Each failure is reported and the option starts over at its introduction,
// which N then leaves.
TEST_F(AsciiListTest, FailuresStartOver) {
  platform.AddFile("C:\\LIST.TXT", ListOf(40));
  platform.AddDirectory("C:\\SUB");
  struct Case {
    const char* name;
    std::string keys;
    const char* shown;
  } cases[] = {
      {"missing input", "YNOSUCH.TXT\r\r ", "I CANNOT FIND THE FILE NAMED \r\nNOSUCH.TXT\r\n"},
      {"directory as input", "YSUB\r\r ", "I CANNOT FIND THE FILE NAMED \r\nSUB\r\n"},
      {"missing directory", "YLIST.TXT\r\rNOWHERE\r\r ",
       "I CANNOT FIND THE PATH/FILE NAMED \r\nNOWHERE\\*.*\r\n"},
      {"quit at the estimate", ConversionKeys("LIST.TXT", "OUT", "Q"), "(C)ontinue or (Q)uit?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform.ClearStreamText();
    platform.PushKeys(c.keys);
    PushLateKeys("N");
    ConvertAsciiList(p);
    EXPECT_TRUE(Shown(c.shown));
    EXPECT_EQ(platform.PendingKeys(), 0u);
    EXPECT_EQ(platform.OpenFileCount(), 0);
  }
  // Quitting at the estimate takes the new, empty address file back.
  EXPECT_FALSE(platform.Exists("C:\\OUT\\1.ADR"));
}

// A pass that starts over before its first record removes the address file
// it created, though it holds copied heading lines; a file that holds a
// record stays, and so does one that was there before.
TEST_F(AsciiListTest, AFileWithoutARecordIsRemovedWhenThePassStartsOver) {
  platform.AddFile("C:\\OUT\\1.ADR", "older");
  platform.AddFile("C:\\LIST.TXT", "HEADING\r\n" + ListOf(2000));
  struct Case {
    const char* what;
    int keyAfterPolls;  // a key typed after this many looks for one
    bool kept;
  } cases[] = {{"stopped in the first record", 3, false},
               {"stopped after a few records", 300, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform.ClearStreamText();
    platform.PushKeys(ConversionKeys("LIST.TXT", "OUT") + "\rY");
    platform.PushKey(' ', c.keyAfterPolls);
    PushLateKeys(" N");
    ConvertAsciiList(p);
    EXPECT_TRUE(Shown("User interrupt!"));
    EXPECT_EQ(platform.PendingKeys(), 0u);
    EXPECT_EQ(platform.Exists("C:\\OUT\\2.ADR"), c.kept);
    EXPECT_EQ(platform.FileContents("C:\\OUT\\1.ADR"), "older");
    if (c.kept) {
      EXPECT_GT(Lines(Out(2)).size(), 3u);
      platform.RemoveFile("C:\\OUT\\2.ADR");
    }
  }
}

// A write the disk takes only part of leaves no part of a record: the file
// is cut back to its last whole record, or removed when it holds none, and
// the report says which.
TEST_F(AsciiListTest, AFailedWriteLeavesOnlyWholeRecords) {
  struct Case {
    const char* what;
    int failingWrite;
    const char* row;
  } cases[] = {
      {"the second block is stored short", 2, "THE FILE WAS CUT BACK TO ITS LAST WHOLE RECORD ("},
      {"the first block is stored short", 1, "THE FILE WAS REMOVED, AS IT HELD NO WHOLE RECORD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform.ClearStreamText();
    platform.AddFile("C:\\LIST.TXT", ListOf(20 * 150));
    platform.FailWrite(c.failingWrite, kOk, 100);
    platform.PushKeys(ConversionKeys("LIST.TXT", "OUT") + "Y");
    PushLateKeys(" N");
    ConvertAsciiList(p);
    // The file closes at its size limit: the second block is the close's.
    EXPECT_TRUE(Shown("THE FILE NAMED \r\nOUT\\1.ADR\r\n"));
    EXPECT_TRUE(Shown(std::string(c.row))) << platform.StreamText();
    EXPECT_EQ(platform.OpenFileCount(), 0);
    if (c.failingWrite == 1) {
      EXPECT_FALSE(platform.Exists("C:\\OUT\\1.ADR"));
      continue;
    }
    // Every line a whole record, as many as the row says, in order.
    const std::vector<std::string> lines = Lines(Out(1));
    ASSERT_FALSE(lines.empty());
    const std::string& s = platform.StreamText();
    const size_t at = s.find(c.row) + std::string(c.row).size();
    EXPECT_EQ(s.substr(at, s.find(' ', at) - at), std::to_string(lines.size() - 1));
    EXPECT_EQ(lines.front(), "");
    for (size_t i = 1; i < lines.size(); ++i)
      EXPECT_TRUE(lines[i].starts_with("  R" + std::to_string(i) + "V17 ")) << lines[i];
    EXPECT_TRUE(Out(1).ends_with("\r\n"));
    platform.RemoveFile("C:\\OUT\\1.ADR");
  }
}

// A close that fails at the end is a failure like any other: reported, and
// the option starts over.
TEST_F(AsciiListTest, FailedCloseAtTheEndStartsOver) {
  platform.AddFile("C:\\LIST.TXT", ListOf(20));
  platform.FailNextClose();
  platform.PushKeys(ConversionKeys("LIST.TXT", "OUT") + "Y");
  PushLateKeys(" N");
  ConvertAsciiList(p);
  EXPECT_TRUE(
      Shown("THE DISK IN THE DEFAULT DRIVE BECAME FULL WHEN CLOSING THE FILE NAMED \r\n"
            "OUT\\1.ADR\r\nPress any key to continue..."));
  const std::string& s = platform.StreamText();
  EXPECT_NE(s.find("Convert an ASCII list now", s.find("BECAME FULL")), std::string::npos);
  EXPECT_EQ(platform.PendingKeys(), 0u);
  EXPECT_EQ(platform.OpenFileCount(), 0);
}

TEST_F(AsciiListTest, DiskPromptBeforeTheFirstFile) {
  platform.AddFile("C:\\LIST.TXT", ListOf(20));
  platform.SetFreeSpace('C', 29999);
  platform.PushKeys("YLIST.TXT\r\rOUT\r\rqN");
  ConvertAsciiList(p);
  EXPECT_TRUE(
      Shown("PARCELTRON 1.1 - INSUFFICIENT SPC ON DEFAULT DRV. CHG DSK & [cr]|(C)ONT/(Q)UIT?"));
  EXPECT_FALSE(platform.Exists("C:\\OUT\\1.ADR"));
}

TEST_F(AsciiListTest, WriteAndReadFaultsAreReported) {
  platform.AddFile("C:\\LIST.TXT", ListOf(4000));
  platform.AddFile("C:\\OUT\\1.ADR", "older");
  platform.FailWrite(1, kOk, 0);  // the first full buffer stores nothing
  platform.PushKeys(ConversionKeys("LIST.TXT", "OUT") + "Y");
  PushLateKeys(" N");
  ConvertAsciiList(p);
  EXPECT_TRUE(Shown("AN ERROR OCCURRED WRITING THE FILE NAMED \r\nOUT\\2.ADR\r\n"));
  EXPECT_EQ(platform.FileContents("C:\\OUT\\1.ADR"), "older");

  platform.ClearStreamText();
  platform.FailRead(1, kDataError);
  platform.PushKeys(ConversionKeys("LIST.TXT", "OUT"));
  PushLateKeys(" N");
  ConvertAsciiList(p);
  EXPECT_TRUE(Shown("A DATA ERROR OCCURRED WHEN ACCESSING \r\nTHE FILE NAMED \r\nLIST.TXT\r\n"));
  EXPECT_EQ(platform.OpenFileCount(), 0);
}

}  // namespace
}  // namespace pt
