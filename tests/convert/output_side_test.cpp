/*
 * Exercises the writing half of a conversion against an in-memory platform: laying out records,
 * estimating the time, checking disk space, opening numbered .ADR files and stopping on a key.
 * Keys are queued before a call that prompts, and the test then looks at the return value, the
 * screen rows, the files and often the count of keys left over. An AddressOutput carries the
 * directory, file number and byte count from OpenNextAddressFile to SwitchAddressFile, while the
 * open file itself sits in the Program, so a file has to be opened before records are written and
 * closed before its contents are compared.
 */
#include <cstring>
#include <string>
#include <vector>

#include "convert_fixture.h"
#include "platform/scan_codes.h"

namespace pt {
namespace {

using OutputSideTest = ConvertTest;

// Writes one record into C:\OUT.ADR and returns the file.
std::string WrittenRecord(HeadlessPlatform& platform, Program& p, const ListRecord& record,
                          RecordLayout layout, uint32_t& bytes) {
  // A new AddressOutput on each call starts the byte count at zero, so it can be compared with the
  // size of this one file. The file is created as Exclusive and left in place, which is why
  // callers remove it before writing another record.
  AddressOutput out;
  EXPECT_EQ(p.files.TextOutputFile.Create(platform, Text("C:\\OUT.ADR"), CreateMode::Exclusive,
                                          kConvertBufferSize),
            kOk);
  EXPECT_EQ(WriteListRecord(p, out, record, layout), kOk);
  EXPECT_EQ(p.files.TextOutputFile.Close(), kOk);
  bytes = out.BytesInFile;
  return platform.FileContents("C:\\OUT.ADR");
}

// Value numbers count from 1 and indexes from 0, so V17 is r[16]. The dBase layout also ends the
// record with an empty line, and both line ends belong to the byte count.
TEST_F(OutputSideTest, RecordLayoutsInOrderWithValue16OnlyInTheDbaseLayout) {
  const ListRecord r = NumberedRecord();
  uint32_t bytes = 0;
  std::string list = WrittenRecord(platform, p, r, RecordLayout::List, bytes);
  EXPECT_EQ(list, "  V17 V15 V18 V6 V5 V4 V3 V2 V1 V8 V7 V9 V10 V11 V12 V13 V14 V19 V20\r\n");
  EXPECT_EQ(bytes, list.size());
  platform.RemoveFile("C:\\OUT.ADR");
  std::string dbase = WrittenRecord(platform, p, r, RecordLayout::Dbase, bytes);
  EXPECT_EQ(dbase,
            "  V17 V15 V18 V6 V5 V4 V3 V2 V1 V8 V7 V9 V10 V16 V11 V12 V13 V14 V19 V20\r\n\r\n");
  EXPECT_EQ(bytes, dbase.size());
}

// The one-line form is kept up to 253 characters; one more splits the record
// after value 9, and the count always equals the bytes written.
TEST_F(OutputSideTest, OneLineUpTo253CharactersThenSplitAfterValue9) {
  struct Case {
    RecordLayout layout;
    int oneLineLength;
    bool split;
  } cases[] = {{RecordLayout::List, 253, false},
               {RecordLayout::List, 254, true},
               {RecordLayout::Dbase, 253, false},
               {RecordLayout::Dbase, 254, true}};
  for (const Case& c : cases) {
    ListRecord r;
    for (Text& v : r) v = "X";
    const bool dbase = c.layout == RecordLayout::Dbase;
    // Value 1 takes up what the other values and the separators leave.
    const int others = dbase ? 19 : 18;
    // For 253 in the List layout this gives 253 - 2 - 18 - 18 = 215 letters: two leading blanks,
    // 215 letters, 18 single-character values and 18 separators make 253 again.
    r[0] = Text(std::string(c.oneLineLength - 2 - others - others, 'A'));
    uint32_t bytes = 0;
    const std::string file = WrittenRecord(platform, p, r, c.layout, bytes);
    platform.RemoveFile("C:\\OUT.ADR");
    SCOPED_TRACE(c.oneLineLength);
    EXPECT_EQ(bytes, file.size());
    const size_t firstEnd = file.find("\r\n");
    if (!c.split) {
      // The limit leaves out the line end: a List line of 253 characters makes a file of 255
      // bytes, and the dBase one 257 with its empty line.
      EXPECT_EQ(firstEnd, static_cast<size_t>(c.oneLineLength));
      EXPECT_EQ(file.substr(0, 2), "  ");
      EXPECT_EQ(file.size(), c.oneLineLength + 2u + (dbase ? 2u : 0u));
      continue;
    }
    EXPECT_EQ(file.substr(0, 2), "* ");
    // Value 9 ends the first line.
    EXPECT_EQ(file.substr(firstEnd - 2, 2), " X");
    const std::string second = file.substr(firstEnd + 2);
    EXPECT_EQ(second, dbase ? "  X X X X X X X X\r\n\r\n" : "  X X X X X X X\r\n");
    // Splitting turns one separator into a line end (+1) and indents the second line by two blanks
    // (+2); the closing line end adds 2 more. A one-line length of 254 therefore becomes 259
    // bytes, or 261 in the dBase layout.
    EXPECT_EQ(file.size(), c.oneLineLength + 5u + (dbase ? 2u : 0u));
  }
}

// A record written by one writer or the other: the file and the counts.
struct Written {
  std::string file;
  uint32_t bytes, cut, records;
  // Compares the text and all three counters at once, so a writer that produces the right bytes
  // but counts them wrongly still fails.
  bool operator==(const Written&) const = default;
};

// Runs the given writer on a new AddressOutput and copies the contents and counts before removing
// the file. Because it cleans up after itself, two writers can be run one after the other on the
// same name.
template <class Write>
Written WrittenBy(HeadlessPlatform& platform, Program& p, Write write) {
  AddressOutput out;
  EXPECT_EQ(p.files.TextOutputFile.Create(platform, Text("C:\\OUT.ADR"), CreateMode::Exclusive,
                                          kConvertBufferSize),
            kOk);
  EXPECT_EQ(write(out), kOk);
  EXPECT_EQ(p.files.TextOutputFile.Close(), kOk);
  Written w{platform.FileContents("C:\\OUT.ADR"), out.BytesInFile, out.valuesCut,
            out.recordsWritten};
  platform.RemoveFile("C:\\OUT.ADR");
  return w;
}

// The dBase converter puts a record's line together while it encodes the
// values: the same bytes and counts as the writer's from the whole record,
// up to the longest line, split and cut beyond it.
TEST_F(OutputSideTest, RecordPutTogetherValueByValueIsWrittenTheSame) {
  std::vector<ListRecord> records = {NumberedRecord()};
  for (const int oneLineLength : {253, 254}) {
    ListRecord r;
    for (Text& v : r) v = "X";
    // The List layout leaves out value 16 and its separator, so there the same records come to 251
    // and 252 characters and both stay on one line.
    r[0] = Text(std::string(oneLineLength - 2 - 2 * 19, 'A'));  // 253 or 254 in the dBase layout
    records.push_back(r);
  }
  // Indexes 16 and 9 are values 17 and 10, which lead the first and the second line of a split
  // record. At 120 characters each they push the one-line form past 253.
  ListRecord cut = NumberedRecord();
  cut[16] = Text(std::string(120, 'K'));
  cut[9] = Text(std::string(120, 'a'));
  records.push_back(cut);
  ListRecord longest;
  for (Text& v : longest) v = Text(std::string(Text::kMaxLength, 'L'));
  records.push_back(longest);

  for (const RecordLayout layout : {RecordLayout::List, RecordLayout::Dbase}) {
    for (const ListRecord& r : records) {
      SCOPED_TRACE(r[0].str() + (layout == RecordLayout::Dbase ? " dBase" : " list"));
      const Written whole = WrittenBy(
          platform, p, [&](AddressOutput& out) { return WriteListRecord(p, out, r, layout); });
      // Each value is copied to Next() and then its length is reported with Took(), once per entry
      // of Order() and in that order. The first pass fills the line with "OLD" so that anything
      // Clear() fails to reset shows up in the comparison.
      OneLineRecord line(layout);
      // The record before leaves nothing behind.
      for (size_t i = 0; i < line.Order().size(); ++i) {
        std::memcpy(line.Next(), "OLD", 3);
        line.Took(3);
      }
      line.Clear();
      // Order() yields indexes from 0, ready for use on the record, in the sequence the layout
      // writes them.
      for (const uint8_t value : line.Order()) {
        std::memcpy(line.Next(), r[value].data(), static_cast<size_t>(r[value].size()));
        line.Took(static_cast<size_t>(r[value].size()));
      }
      const Written byValue =
          WrittenBy(platform, p, [&](AddressOutput& out) { return line.Write(p, out); });
      EXPECT_EQ(byValue, whole);
      // A record split over two lines still counts as one.
      EXPECT_EQ(whole.records, 1u);
    }
  }
}

// The input is in hundredths of a second and fractions are dropped. 100000 / 196 is 510 in integer
// division, times 21 gives 10710, or 107.1 seconds: 1 minute 47. The last case, 3801030, needs
// more than 16 bits.
TEST_F(OutputSideTest, EstimateFigures) {
  struct Case {
    uint32_t hundredths, hours, minutes, seconds;
  } cases[] = {{100000 / 196 * 21, 0, 1, 47},
               {1000 * 58, 0, 9, 40},
               {0, 0, 0, 0},
               {360000 + 6000 + 199, 1, 1, 1},
               {65535u * 58u, 10, 33, 30}};
  for (const Case& c : cases) {
    const EstimateFigures e = EstimateOf(c.hundredths);
    EXPECT_EQ(e.hours, c.hours) << c.hundredths;
    EXPECT_EQ(e.minutes, c.minutes) << c.hundredths;
    EXPECT_EQ(e.seconds, c.seconds) << c.hundredths;
  }
}

// Keys other than C and Q are passed over, and a lower-case answer comes back as a capital. With
// the third argument true the text starts one row lower, leaving row 1 blank.
TEST_F(OutputSideTest, EstimateScreenAndAnswer) {
  platform.PushKeys("xq");
  EXPECT_EQ(ShowConversionEstimate(p, 10710), 'Q');
  EXPECT_EQ(Row(1), "Total conversion time at 4.77 MHz: about 0 hours, 1 minutes, 47 seconds");
  EXPECT_EQ(Row(2), "assuming no disk changing or pre-existing .ADR files.");
  EXPECT_EQ(Row(3), "{Press a key to interrupt conversion routine if needed once it is running}");
  EXPECT_EQ(Row(4), "(C)ontinue or (Q)uit?");
  platform.PushKeys("c");
  EXPECT_EQ(ShowConversionEstimate(p, 58000, true), 'C');
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(2), "Total conversion time at 4.77 MHz: about 0 hours, 9 minutes, 40 seconds");
}

// A drive that does not exist is reported once and ends the check after a single key, without the
// retry offered when space is short.
TEST_F(OutputSideTest, FreeSpaceEnoughOrInvalidDrive) {
  EXPECT_TRUE(EnsureFreeSpace(p, Text("\\"), std::nullopt, true));
  EXPECT_EQ(platform.StreamText(), "");
  platform.PushKeys(" ");
  EXPECT_FALSE(EnsureFreeSpace(p, Text("Q:\\"), std::nullopt, true));
  EXPECT_EQ(Row(1), "PARCELTRON 1.1 - DISK ACCESS ERROR");
  EXPECT_EQ(Row(2), "Press any key to continue...");
  EXPECT_EQ(platform.PendingKeys(), 0u);
}

// 29999 is one byte short of what is required. Of the keys, x and the blank are ignored, Enter and
// c check again, and q gives up, so the prompt appears three times: at first and after each new
// check.
TEST_F(OutputSideTest, DiskPromptRepeatsUntilQuitAndShowsTheProgressText) {
  platform.AddDrive('A', 29999);
  platform.PushKeys("x\rc q");
  EXPECT_FALSE(EnsureFreeSpace(p, Text("a:\\LISTS\\"), Text("Writing .SRT file(s) "), false));
  const std::string prompt =
      "PARCELTRON 1.1 - INSUFFICIENT SPC ON A DRV. CHG DSK & [cr]|(C)ONT/(Q)UIT?";
  EXPECT_EQ(Row(1), prompt);
  const std::string& s = platform.StreamText();
  // Enter and C both check again, each followed by the progress text.
  size_t count = 0;
  for (size_t at = s.find(prompt); at != std::string::npos; at = s.find(prompt, at + 1)) ++count;
  EXPECT_EQ(count, 3u);
  EXPECT_TRUE(Shown("Writing .SRT file(s)  please wait..."));

  // Exactly 30000 bytes is enough, and no key is asked for.
  platform.SetFreeSpace('A', 30000);
  EXPECT_TRUE(EnsureFreeSpace(p, Text("A:\\"), std::nullopt, false));
}

TEST_F(OutputSideTest, DiskPromptOnAClearedScreenWhenAsked) {
  platform.AddDrive('B', 100);
  Write(p, "old row");
  platform.PushKeys("Q");
  EXPECT_FALSE(EnsureFreeSpace(p, Text("B:\\"), std::nullopt, true));
  EXPECT_EQ(Row(1), "PARCELTRON 1.1 - INSUFFICIENT SPC ON B DRV. CHG DSK & [cr]|(C)ONT/(Q)UIT?");
  EXPECT_EQ(Row(2), "");
}

// The search goes up from 1 and leaves FileCounter at the number it took. The name is directory,
// number and extension joined as they are, so OutputDirectory has to end in a backslash.
TEST_F(OutputSideTest, TakenNumbersAreSkipped) {
  platform.AddDirectory("C:\\OUT");
  platform.AddFile("C:\\OUT\\1.ADR", "one");
  platform.AddFile("C:\\OUT\\2.ADR", "two");
  AddressOutput out;
  out.OutputDirectory = "C:\\OUT\\";
  ASSERT_TRUE(OpenNextAddressFile(p, out));
  EXPECT_EQ(out.FileCounter, 3);
  EXPECT_EQ(out.FileName(), "C:\\OUT\\3.ADR");
  EXPECT_EQ(p.files.TextOutputFile.Close(), kOk);
  EXPECT_EQ(platform.FileContents("C:\\OUT\\1.ADR"), "one");
  EXPECT_EQ(platform.FileContents("C:\\OUT\\3.ADR"), "");
}

TEST_F(OutputSideTest, NumberPast255CannotBeCreated) {
  for (int n = 1; n <= 255; ++n) platform.AddFile("C:\\" + std::to_string(n) + ".ADR", "");
  AddressOutput out;
  out.OutputDirectory = "\\";
  platform.PushKeys(" ");
  EXPECT_FALSE(OpenNextAddressFile(p, out));
  EXPECT_EQ(Row(1),
            "PARCELTRON 1.1 - I CANNOT CREATE ANOTHER .ADR FILE  Press any key to continue...");
  EXPECT_EQ(platform.PendingKeys(), 0u);
  EXPECT_FALSE(p.files.TextOutputFile.IsOpen());

  platform.RemoveFile("C:\\255.ADR");
  // The search resumes from the current counter, passes the taken numbers up to 254 and settles on
  // 255, the last number allowed.
  out.FileCounter = 200;
  ASSERT_TRUE(OpenNextAddressFile(p, out));
  EXPECT_EQ(out.FileCounter, 255);
}

TEST_F(OutputSideTest, SwitchClosesTheFullFileAndBeginsTheNextFreeNumber) {
  platform.AddFile("C:\\2.ADR", "taken");
  AddressOutput out;
  out.OutputDirectory = "\\";
  ASSERT_TRUE(OpenNextAddressFile(p, out));
  ASSERT_EQ(p.files.TextOutputFile.WriteLine(Text("record")), kOk);
  // The line above went straight to the file without being counted, so the count is set by hand to
  // show that switching resets it to zero.
  out.BytesInFile = 24001;
  ASSERT_TRUE(SwitchAddressFile(p, out));
  EXPECT_EQ(out.FileCounter, 3);
  EXPECT_EQ(out.BytesInFile, 0u);
  EXPECT_EQ(platform.FileContents("C:\\1.ADR"), "record\r\n");
  EXPECT_TRUE(platform.Exists("C:\\3.ADR"));

  // From 255 there is no next number.
  out.FileCounter = 255;
  platform.PushKeys(" ");
  EXPECT_FALSE(SwitchAddressFile(p, out));
  EXPECT_EQ(Row(1),
            "PARCELTRON 1.1 - I CANNOT CREATE ANOTHER .ADR FILE  Press any key to continue...");
}

TEST_F(OutputSideTest, SwitchGivesUpAtQuitInTheDiskPrompt) {
  AddressOutput out;
  out.OutputDirectory = "\\";
  ASSERT_TRUE(OpenNextAddressFile(p, out));
  // An input file is opened so the test can see that giving up closes it too. Ten free bytes bring
  // up the disk prompt before 2.ADR is created.
  ASSERT_EQ(p.files.TextInputFile.Open(platform, Text("C:\\1.ADR"), kConvertBufferSize), kOk);
  platform.SetFreeSpace('C', 10);
  platform.PushKeys("q");
  EXPECT_FALSE(SwitchAddressFile(p, out));
  EXPECT_FALSE(p.files.TextInputFile.IsOpen());
  EXPECT_FALSE(platform.Exists("C:\\2.ADR"));
}

// An empty answer means the root directory, and a backslash is added only where the typed path
// lacks one.
TEST_F(OutputSideTest, OutputDirectoryIsUpperCasedAndEndsInABackslash) {
  platform.AddDirectory("C:\\LISTS");
  struct Case {
    const char* typed;
    const char* directory;
  } cases[] = {{"", "\\"}, {"c:\\lists", "C:\\LISTS\\"}, {"\\lists\\", "\\LISTS\\"}};
  for (const Case& c : cases) {
    platform.PushKeys(std::string(c.typed) + "\r\r");
    Text directory;
    EXPECT_TRUE(EnterOutputDirectory(p, directory)) << c.typed;
    EXPECT_EQ(directory, c.directory);
  }
  EXPECT_TRUE(
      Shown("\r\nType in valid directory for ASCII .ADR file(s) and press enter or bksp to fix\r\n"
            "{If disk swapping is desired, do it to the root directory of a different drive}\r\n"));
}

// The message names the search pattern, with the path already in capitals and ending in a
// backslash. The final blank dismisses it.
TEST_F(OutputSideTest, MissingOutputDirectoryIsReported) {
  platform.PushKeys("\\nowhere\r\r ");
  Text directory;
  EXPECT_FALSE(EnterOutputDirectory(p, directory));
  EXPECT_TRUE(Shown("I CANNOT FIND THE PATH/FILE NAMED \r\n\\NOWHERE\\*.*\r\n"));
}

// With no key waiting there is no interruption. Were a, b and the arrow key not dropped first, one
// of them would dismiss the message before it could be read.
TEST_F(OutputSideTest, KeyTypedInterruptsAfterDroppingTheWaitingKeys) {
  EXPECT_FALSE(UserInterrupted(p));
  platform.PushKeys("ab");
  platform.PushExtendedKey(scan::kUp);
  platform.PushKey('z', 50);  // the key that ends the message
  EXPECT_TRUE(UserInterrupted(p));
  EXPECT_TRUE(Shown("User interrupt! Press any key to continue..."));
  EXPECT_EQ(platform.PendingKeys(), 0u);
}

// On this platform a waiting key is left in the queue for the next prompt and nothing is printed.
// The test builds its own Program because the fixture's platform treats such a key as an
// interruption.
TEST(TypedAheadKeys, AreAnswersNotAnInterruption) {
  TypedAheadPlatform platform;
  Program p(platform);
  platform.PushKeys("x");
  EXPECT_FALSE(UserInterrupted(p));
  EXPECT_EQ(platform.PendingKeys(), 1u);
  EXPECT_EQ(platform.StreamText(), "");
}

}  // namespace
}  // namespace pt
