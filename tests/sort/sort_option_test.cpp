// The sort option from its prompts to the sorted files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sort_fixture.h"

namespace pt {
namespace {

// A directory under a numbered name is no address file: passed over before
// the first, and the end of the run after it.
TEST_F(SortTest, SortsTheRunFromTheFirstFileFoundUpToTheFirstGap) {
  SetUpDirectories();
  // Numbers 1 and 2 offer no file to read, so the run begins at 3, and the directory at 5 ends it
  // after 4.
  platform.AddDirectory("C:\\IN\\2.ADR");
  platform.AddDirectory("C:\\IN\\5.ADR");
  const std::string a = Record(' ', "30000", "GA", "THIRD");
  const std::string b = Record(' ', "10000", "NY", "FIRST");
  const std::string c = Record(' ', "20000", "TX", "SECOND");
  // The empty line between the two records is skipped. Both files go into one sort: keys 10000NY
  // and 30000GA come from 3.ADR and 20000TX from 4.ADR, so the record of the second file lands
  // between those of the first.
  platform.AddFile("C:\\IN\\3.ADR", a + "\r\n\r\n" + b + "\r\n");
  platform.AddFile("C:\\IN\\4.ADR", c + "\r\n");
  // Its key, 00001AK, is below all the others, so reading past the gap would show at the very top
  // of 1.SRT.
  platform.AddFile("C:\\IN\\6.ADR", Record(' ', "00001", "AK", "NOT READ") + "\r\n");
  const std::string sixBefore = platform.FileContents("C:\\IN\\6.ADR");
  AnswerPrompts();
  RunOption();
  EXPECT_EQ(Sorted(1), SortedRecord(b) + SortedRecord(c) + SortedRecord(a));
  EXPECT_FALSE(SortedExists(2));
  EXPECT_EQ(platform.FileContents("C:\\IN\\6.ADR"), sixBefore);
  EXPECT_EQ(p.Memory.Free(), p.Memory.Capacity());
  EXPECT_EQ(platform.OpenFileCount(), 0);
}

// Esc at either directory ends the option with no sorted file.
TEST_F(SortTest, EscAtADirectoryEndsTheOption) {
  SetUpDirectories();
  platform.AddFile("C:\\IN\\1.ADR", Record(' ', "1", "CA", "X") + "\r\n");
  for (const char* keys : {"Y\x1b", "YIN\r\rOUT\x1b", "YIN\r\rOUT\r\x1b"}) {
    platform.PushKeys(keys);
    EXPECT_NO_THROW(RunOption()) << keys;
    EXPECT_EQ(platform.PendingKeys(), 0u) << keys;
    EXPECT_FALSE(SortedExists(1)) << keys;
    EXPECT_EQ(platform.OpenFileCount(), 0) << keys;
  }
}

TEST_F(SortTest, ShowsThePromptsAndThenSortingPleaseWait) {
  SetUpDirectories();
  platform.AddFile("C:\\IN\\1.ADR", Record(' ', "1", "CA", "X") + "\r\n");
  AnswerPrompts();
  RunOption();
  const std::string screen = platform.ScreenText();
  // The echoed answer IN is part of the text looked for, which ties each prompt to the directory
  // typed at it.
  EXPECT_NE(screen.find("Type in valid directory for ASCII .ADR file(s) and press enter or bksp "
                        "to fix\nIN"),
            std::string::npos)
      << screen;
  EXPECT_NE(screen.find("\nType in valid directory for ASCII .SRT file(s) and press enter or bksp "
                        "to fix\n{If disk swapping is desired, do it to the root directory of a "
                        "differet drive}\nOUT\nIs this string correct [cr]|(Y)es/(N)o?\n"
                        "Sorting: please wait..."),
            std::string::npos)
      << screen;
}

// A line goes with the next only when the two are a split record: twelve
// fields, whatever the marker, and a next line that begins with two spaces.
// Marked one-line records stay records of their own, and a sorted file
// sorted again keeps its split records whole.
TEST_F(SortTest, OnlyASplitRecordTakesItsNextLineWhateverItsMarker) {
  SetUpDirectories();
  platform.AddDirectory("C:\\AGAIN");
  const std::string star = SplitRecord('*', "50000", "OH", "STAR");
  const std::string starNext = "  13 14 15 16";
  const std::string cleared = SplitRecord(' ', "30000", "OH", "SORTED_BEFORE");
  const std::string clearedNext = "  13 14";
  const std::string dashSplit = SplitRecord('-', "70000", "OH", "DASH_SPLIT");
  const std::string dashSplitNext = "  13";
  const std::string dash = Record('-', "80210", "CO", "DENVER");
  const std::string boston = Record('~', "02101", "MA", "BOSTON");
  const std::string bar = Record('|', "60000", "WY", "BAR");
  const std::string twelveAlone = SplitRecord(' ', "40000", "OH", "NO_CONTINUATION");
  const std::string notContinued = Record('-', "45000", "OH", "OWN_RECORD");
  const std::string blankKey = Record(' ', "~", "AL", "NO POSTAL CODE");
  platform.AddFile("C:\\IN\\1.ADR", "\r\n" + star + "\r\n" + starNext + "\r\n\r\n" + dash + "\r\n" +
                                        boston + "\r\n" + bar + "\r\n" + cleared + "\r\n" +
                                        clearedNext + "\r\n" + twelveAlone + "\r\n" + notContinued +
                                        "\r\n" + dashSplit + "\r\n" + dashSplitNext + "\r\n\r\n" +
                                        blankKey + "\r\n" + SplitRecord('*', "1", "A", "LAST"));
  AnswerPrompts();
  RunOption();
  const std::string expected =
      SortedRecord(boston) + SortedRecord(SplitRecord('*', "1", "A", "LAST")) +
      SortedRecord(cleared, clearedNext, true) + SortedRecord(twelveAlone) +
      SortedRecord(notContinued) + SortedRecord(star, starNext, true) + SortedRecord(bar) +
      SortedRecord(dashSplit, dashSplitNext, true) + SortedRecord(dash) + SortedRecord(blankKey);
  EXPECT_EQ(Sorted(1), expected);
  platform.AddFile("C:\\OUT\\1.ADR", Sorted(1));
  AnswerPrompts("OUT", "AGAIN");
  RunOption();
  EXPECT_EQ(Sorted(1, "C:\\AGAIN\\"), expected);
}

TEST_F(SortTest, EqualKeysKeepTheirListOrderInTheFile) {
  SetUpDirectories();
  const std::vector<std::string> r = {
      Record(' ', "20000", "CA", "R1"), Record(' ', "30000", "CA", "R2"),
      Record(' ', "20000", "CA", "R3"),  // equal to the head: goes first
      Record(' ', "30000", "CA", "R4"),  // equal to the tail: goes last
  };
  platform.AddFile("C:\\IN\\1.ADR", r[0] + "\r\n" + r[1] + "\r\n" + r[2] + "\r\n" + r[3] + "\r\n");
  AnswerPrompts();
  RunOption();
  // The sort is not stable: R3 overtakes R1, which was read earlier with the same key, while R2
  // and R4 keep their reading order.
  EXPECT_EQ(Sorted(1),
            SortedRecord(r[2]) + SortedRecord(r[0]) + SortedRecord(r[1]) + SortedRecord(r[3]));
}

// Records of 100 bytes in the sorted file (98 characters and the line end,
// and the empty line).
std::string HundredByteRecord(int n) {
  // The text before the padding is 20 characters, so 76 X's bring the line to 96; its CR LF and
  // the empty line's make 100 bytes. This holds for n from 0 to 89999, where the postal code keeps
  // five digits, and keys then rise with n.
  std::string line = " F1 F2 F3 " + std::to_string(10000 + n) + " CA N";
  line += std::string(98 - 2 - line.size(), 'X');
  return line;
}

TEST_F(SortTest, BeginsTheNextSortedFileAfterTheRecordThatPassesTheLimit) {
  struct Case {
    int records;
    std::vector<size_t> sizes;
  };
  // 240 records fill exactly 24,000 bytes, which is not above the limit.
  const Case cases[] = {{240, {24000}}, {241, {24100, 0}}, {245, {24100, 400}}};
  for (const Case& c : cases) {
    // Each case needs its own platform and program, since sorted files left by the case before
    // would occupy the numbers expected here.
    HeadlessPlatform local;
    Program q(local);
    local.AddDirectory("C:\\IN");
    local.AddDirectory("C:\\OUT");
    // An existing sorted file is neither overwritten nor added to; its number is passed over, so
    // the second output is 3.SRT.
    local.AddFile("C:\\OUT\\2.SRT", "taken");
    std::string file;
    for (int i = 0; i < c.records; ++i) file += HundredByteRecord(i) + "\r\n";
    local.AddFile("C:\\IN\\1.ADR", file);
    local.PushKeys("YIN\r\rOUT\r\r");
    SortAddressFiles(q);
    std::vector<size_t> sizes;
    // Number 4 is looked at as well, so that one output file too many would add a size to the
    // list.
    for (int n : {1, 3, 4}) {
      const std::string name = "C:\\OUT\\" + std::to_string(n) + ".SRT";
      if (local.Exists(name)) sizes.push_back(local.FileContents(name).size());
    }
    EXPECT_EQ(sizes, c.sizes) << c.records << " records";
    EXPECT_EQ(local.FileContents("C:\\OUT\\2.SRT"), "taken");
  }
}

// The drive runs short once the first sorted file is full: C checks again
// with the writing text, Q gives up and the full file stays.
TEST_F(SortTest, ADiskShortOfSpaceWhileWritingAsksForAnother) {
  SetUpDirectories();
  std::string file;
  for (int i = 0; i < 241; ++i) file += HundredByteRecord(i) + "\r\n";
  platform.AddFile("C:\\IN\\1.ADR", file);
  // There is no Y in front, because the phases are called directly and the introduction is not
  // shown.
  platform.PushKeys("IN\r\rOUT\r\r");
  Later("CQ");
  SortRun run(p);
  // Setting up and reading must be done before the space is lowered, so that the shortage is met
  // while writing.
  ASSERT_TRUE(SetUpSort(run) && ReadAddressFiles(run));
  platform.SetFreeSpace('C', 29999);
  EXPECT_FALSE(WriteSortedFiles(run));
  // A carriage return, a line of blanks and another return clear the current line and leave the
  // cursor at its start for the next text.
  const std::string wipe = "\r" + std::string(BlankLineText) + "\r";
  const std::string prompt =
      wipe + "PARCELTRON 1.1 - INSUFFICIENT SPC ON DEFAULT DRV. CHG DSK & [cr]|(C)ONT/(Q)UIT?";
  const std::string& out = platform.StreamText();
  EXPECT_NE(out.find("Sorting: please wait..." + prompt + wipe +
                     "Writing .SRT file(s)  please wait..." + prompt),
            std::string::npos)
      << out;
  EXPECT_EQ(Sorted(1).size(), 24100u);
  EXPECT_FALSE(SortedExists(2));
  // Both keys are used up: C led to a second check that failed as well, and Q answered the prompt
  // that followed.
  EXPECT_EQ(platform.PendingKeys(), 0u);
  EXPECT_EQ(platform.OpenFileCount(), 0);
}

// Lines longer than 255 characters, a record line and its continuation,
// are copied whole; the key comes from the first 255.
TEST_F(SortTest, ALineOver255CharactersIsCopiedWholeAndBinaryBytesAreCopied) {
  SetUpDirectories();
  std::string longLine = Record(' ', "20000", "CA", std::string(300, 'L'));
  std::string marked = SplitRecord('*', "30000", "CA", std::string(400, 'M'));
  std::string continuation = "  " + std::string(500, 'C');
  std::string binary = Record(' ', "10000", "CA", std::string("\x01\x02\xFF\x7F", 4));
  platform.AddFile("C:\\IN\\1.ADR", longLine + "\r\n" + marked + "\r\n" + continuation + "\r\n" +
                                        binary + "\r\n" + Record(' ', "1", "A", "GONE") + "\x1A" +
                                        Record(' ', "0", "A", "AFTER THE END MARK"));
  AnswerPrompts();
  RunOption();
  EXPECT_EQ(Sorted(1), SortedRecord(Record(' ', "1", "A", "GONE")) + SortedRecord(binary) +
                           SortedRecord(longLine) + SortedRecord(marked, continuation, true));
}

TEST_F(SortTest, SourceAndTargetMayBeTheSameDirectory) {
  platform.AddDirectory("C:\\DATA");
  const std::string one = Record(' ', "2", "CA", "ONE");
  platform.AddFile("C:\\DATA\\1.ADR", one + "\r\n");
  // One answer is relative and in lower case, the other starts at the root, yet both lead to the
  // same directory. The differing extensions keep source and result apart.
  AnswerPrompts("data", "\\DATA");
  RunOption();
  EXPECT_EQ(platform.FileContents("C:\\DATA\\1.SRT"), SortedRecord(one));
  EXPECT_EQ(platform.FileContents("C:\\DATA\\1.ADR"), one + "\r\n");
}

TEST_F(SortTest, SlashesTypedForTheDirectoriesAreBackslashes) {
  platform.AddDirectory("C:\\DATA");
  platform.AddDirectory("C:\\DATA\\IN");
  const std::string one = Record(' ', "2", "CA", "ONE");
  platform.AddFile("C:\\DATA\\IN\\1.ADR", one + "\r\n");
  AnswerPrompts("/data/in", "c:/data");
  RunOption();
  EXPECT_EQ(platform.FileContents("C:\\DATA\\1.SRT"), SortedRecord(one));
  // The echo already has the backslashes but keeps the lower case as typed.
  EXPECT_NE(platform.StreamText().find("\\data\\in\r\n"), std::string::npos);
}

TEST_F(SortTest, AnEmptyAnswerIsTheRootOfTheCurrentDrive) {
  const std::string one = Record(' ', "2", "CA", "ONE");
  platform.AddFile("C:\\1.ADR", one + "\r\n");
  // After Y, each directory takes two returns: one for the empty answer and one to confirm it.
  platform.PushKeys("Y\r\r\r\r");
  RunOption();
  EXPECT_EQ(platform.FileContents("C:\\1.SRT"), SortedRecord(one));
}

TEST_F(SortTest, NoAtTheIntroductionLeavesTheOption) {
  platform.PushKeys("n");
  RunOption();
  EXPECT_NE(Row(1).find("ADDRESS FILE SORTING"), std::string::npos);
}

// The write phase finds each record by its position: one line read for a
// record, two for one with a continuation, however long the files are. More
// address files than may be open at once are closed and opened again.
TEST_F(SortTest, WritingReadsAtMostTwoLinesARecord) {
  SetUpDirectories();
  int records = 0, continued = 0;
  for (int f = 1; f <= 20; ++f) {
    std::string file;
    for (int i = 0; i < 60; ++i, ++records) {
      const bool split = i % 3 == 0;
      continued += split;
      file += (split ? SplitRecord : Record)(split ? '*' : ' ',
                                             std::to_string((i * 7919 + f) % 100000), "CA", "N") +
              "\r\n" + (split ? "  MORE\r\n" : "");
    }
    platform.AddFile("C:\\IN\\" + std::to_string(f) + ".ADR", file);
  }
  platform.PushKeys("IN\r\rOUT\r\r");
  SortRun run(p);
  ASSERT_TRUE(SortOnce(run));
  EXPECT_EQ(run.writeLineReads, static_cast<uint32_t>(records + continued));
  EXPECT_EQ(platform.OpenFileCount(), 0);
  // Every record once, in key order, continuations after their records.
  std::string sorted;
  for (int n = 1; SortedExists(n); ++n) sorted += Sorted(n);
  size_t count = 0, at = 0;
  std::string previous;
  for (size_t end; (end = sorted.find("\r\n\r\n", at)) != std::string::npos; at = end + 4) {
    const std::string block = sorted.substr(at, end - at);
    const std::string key = SortKeyOf(Text(block.substr(0, block.find('\r')))).AsText().str();
    EXPECT_LE(previous, key);
    previous = key;
    ++count;
  }
  EXPECT_EQ(count, static_cast<size_t>(records));
}

}  // namespace
}  // namespace pt
