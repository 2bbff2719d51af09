// Every way the sort option fails: what the user is shown, that it starts
// over, and that nothing is left open or taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "sort_fixture.h"

namespace pt {
namespace {

struct FailureCase {
  const char* what;
  std::function<void(HeadlessPlatform&)> arrange;
  std::string source, target;
  std::string keysAfter;  // answers to the waits, then N at the introduction
  std::string shown;      // what the user sees, as the console wrote it
};

// A start over shows the introduction again.
TEST(SortFailures, EachIsShownAndTheOptionStartsOver) {
  auto files = [](HeadlessPlatform& h) {
    h.AddDirectory("C:\\IN");
    h.AddDirectory("C:\\OUT");
    h.AddFile("C:\\IN\\1.ADR", "  A B C 12345 CA ONE\r\n");
  };
  const FailureCase cases[] = {
      {"source directory missing", files, "NOWHERE", "OUT", " N",
       "I CANNOT FIND THE PATH/FILE NAMED \r\nNOWHERE\\*.*\r\nON THE DISK IN THE DEFAULT DRIVE"},
      {"target directory missing", files, "IN", "B:\\X", " N",
       "I CANNOT FIND THE PATH/FILE NAMED \r\nB:\\X\\*.*"},
      {"free space of the target drive cannot be asked",
       [&](HeadlessPlatform& h) {
         files(h);
         h.AddDrive('B');
         h.SetFreeSpace('B', -1);
       },
       "IN", "B:", " N",
       "PARCELTRON 1.1 - DISK ACCESS ERROR\r\n"
       "Press any key to continue..."},
      {"too little free space, C then Q",
       [&](HeadlessPlatform& h) {
         files(h);
         h.SetFreeSpace('C', 29999);
       },
       "IN", "OUT", "CQN",
       "PARCELTRON 1.1 - INSUFFICIENT SPC ON DEFAULT DRV. CHG DSK & [cr]|(C)ONT/(Q)UIT?\r" +
           std::string(BlankLineText) +
           "\rPARCELTRON 1.1 - INSUFFICIENT SPC ON DEFAULT DRV. CHG DSK & [cr]|(C)ONT/(Q)UIT?"},
      {"no address file", [](HeadlessPlatform& h) { h.AddDirectory("C:\\IN"); }, "IN", "", " N",
       "PARCELTRON 1.1 - I RAN OUT OF .ADR FILES TO LOOK FOR  Press any key to continue..."},
      {"every sorted name taken",
       [&](HeadlessPlatform& h) {
         files(h);
         for (int n = 1; n <= 255; ++n) h.AddFile("C:\\OUT\\" + std::to_string(n) + ".SRT", "");
       },
       "IN", "OUT", " N",
       "PARCELTRON 1.1 - I CANNOT CREATE ANOTHER .SRT FILE  Press any key to continue..."},
      {"write-protected target",
       [&](HeadlessPlatform& h) {
         files(h);
         h.AddDrive('A');
         h.SetWriteProtected('A', true);
       },
       "IN", "A:", " N", "I CANNOT WRITE THE FILE NAMED \r\nA:\\1.SRT\r\nON THE WRITE-PROTECTED "},
      {"read fault in an address file",
       [&](HeadlessPlatform& h) {
         files(h);
         h.FailRead(1, kDataError);
       },
       "IN", "OUT", " N", "A DATA ERROR OCCURRED WHEN ACCESSING \r\nTHE FILE NAMED \r\nIN\\1.ADR"},
      {"disk full when the sorted file is closed",
       [&](HeadlessPlatform& h) {
         files(h);
         h.FailNextClose(kDiskFullAtClose);
       },
       "IN", "OUT", " N",
       "THE DISK IN THE DEFAULT DRIVE BECAME FULL WHEN CLOSING THE FILE NAMED \r\nOUT\\1.SRT"},
  };
  for (const FailureCase& c : cases) {
    HeadlessPlatform h;
    Program q(h);
    c.arrange(h);
    h.PushKeys("Y" + c.source + "\r\r" + c.target + "\r\r");
    for (char k : c.keysAfter) h.PushKey(static_cast<Byte>(k), 1 << 30);
    try {
      SortAddressFiles(q);
    } catch (const KeyScriptEnded&) {
      ADD_FAILURE() << c.what << ": waited for more keys";
    }
    const std::string& out = h.StreamText();
    EXPECT_NE(out.find(c.shown), std::string::npos) << c.what << "\n" << out;
    EXPECT_NE(out.find("ADDRESS FILE SORTING", out.find(c.shown)), std::string::npos)
        << c.what << ": start over";
    EXPECT_EQ(h.PendingKeys(), 0u) << c.what;
    EXPECT_EQ(h.OpenFileCount(), 0) << c.what;
    EXPECT_EQ(q.Memory.Free(), q.Memory.Capacity()) << c.what;
    if (h.Exists("C:\\IN\\1.ADR")) {
      EXPECT_EQ(h.FileContents("C:\\IN\\1.ADR"), "  A B C 12345 CA ONE\r\n") << c.what;
    }
  }
}

// The old list's 5,121st record sorts like the others, across files.
TEST_F(SortTest, MoreRecordsThanTheOldListHeldAreSortedInOneRun) {
  SetUpDirectories();
  std::string file;
  for (int i = 0; i < 6000; ++i)
    file += Record(' ', std::to_string(99999 - i), "CA", std::to_string(i)) + "\r\n";
  const size_t half = file.find('\n', file.size() / 2) + 1;
  platform.AddFile("C:\\IN\\1.ADR", file.substr(0, half));
  platform.AddFile("C:\\IN\\2.ADR", file.substr(half));
  AnswerPrompts();
  RunOption();
  std::string sorted;
  for (int n = 1; SortedExists(n); ++n)
    sorted += platform.FileContents("C:\\OUT\\" + std::to_string(n) + ".SRT");
  EXPECT_EQ(std::count(sorted.begin(), sorted.end(), '\n'), 12000);
  EXPECT_LT(sorted.find(Record(' ', "94000", "CA", "5999")),
            sorted.find(Record(' ', "99999", "CA", "0")));
  EXPECT_EQ(platform.OpenFileCount(), 0);
}

// A sort that stops before a record went into its sorted file takes that
// file back, so the next sort begins at the same number; a sort that ends
// keeps its trailing empty file.
TEST(SortFailures, ASortThatStopsLeavesNoEmptySortedFile) {
  struct Case {
    const char* what;
    std::function<void(HeadlessPlatform&, Program&)> arrange;
  };
  const Case cases[] = {
      {"a key typed", [](HeadlessPlatform& h, Program&) { h.PushKey('x', 1); }},
      {"a read fault", [](HeadlessPlatform& h, Program&) { h.FailRead(1, kDataError); }},
  };
  const std::string one = "  A B C 12345 CA ONE";
  for (const Case& c : cases) {
    HeadlessPlatform h;
    Program q(h);
    h.AddDirectory("C:\\IN");
    h.AddDirectory("C:\\OUT");
    h.AddFile("C:\\IN\\1.ADR", one + "\r\n");
    const uint32_t capacity = q.Memory.Capacity();
    h.PushKeys("YIN\r\rOUT\r\r");
    c.arrange(h, q);
    h.PushKey(' ', 1 << 30);
    h.PushKey('N', 1 << 30);
    try {
      SortAddressFiles(q);
    } catch (const KeyScriptEnded&) {
      ADD_FAILURE() << c.what << ": waited for more keys";
    }
    EXPECT_FALSE(h.Exists("C:\\OUT\\1.SRT")) << c.what;
    q.Memory.SetCapacity(capacity);
    h.PushKeys("YIN\r\rOUT\r\r");
    SortAddressFiles(q);
    EXPECT_EQ(h.FileContents("C:\\OUT\\1.SRT"), one + "\r\n\r\n") << c.what;
    EXPECT_FALSE(h.Exists("C:\\OUT\\2.SRT")) << c.what;
  }
}

// A write the disk takes only part of leaves the sorted file ending at its
// last whole record (with its empty line), and the report says so.
TEST(SortFailures, AFailedWriteLeavesOnlyWholeRecordsInTheSortedFile) {
  HeadlessPlatform h;
  Program q(h);
  h.AddDirectory("C:\\IN");
  h.AddDirectory("C:\\OUT");
  std::string records;
  for (int i = 0; i < 400; ++i)
    records += "  A B C " + std::to_string(10000 + i) + " CA RECORD NUMBER " + std::to_string(i) +
               " WITH SOME WORDS TO FILL IT\r\n";
  h.AddFile("C:\\IN\\1.ADR", records);
  h.FailWrite(1, kOk, 5000);
  h.PushKeys("YIN\r\rOUT\r\r");
  h.PushKey(' ', 1 << 30);
  h.PushKey('N', 1 << 30);
  SortAddressFiles(q);
  const std::string kept = h.FileContents("C:\\OUT\\1.SRT");
  ASSERT_FALSE(kept.empty());
  EXPECT_LT(kept.size(), 5000u);
  EXPECT_TRUE(kept.ends_with(" WITH SOME WORDS TO FILL IT\r\n\r\n"));
  const size_t whole = static_cast<size_t>(std::count(kept.begin(), kept.end(), '\n')) / 2;
  EXPECT_NE(h.StreamText().find("THE FILE WAS CUT BACK TO ITS LAST WHOLE RECORD (" +
                                std::to_string(whole) + " RECORDS)"),
            std::string::npos)
      << h.StreamText();
}

// A file changed between reading and writing is reported as a failed read
// of it; no record is written from the changed file.
TEST_F(SortTest, AnAddressFileChangedBeforeWritingIsReported) {
  struct Case {
    const char* what;
    std::string changedTo;  // empty: the file is gone
    const char* shown;
  };
  const std::string one = Record(' ', "20000", "CA", "ONE");
  const std::string two = Record(' ', "10000", "CA", "TWO");
  const Case cases[] = {
      {"gone", "", "I CANNOT FIND THE FILE NAMED \r\nIN\\1.ADR"},
      {"shrunk", one.substr(0, 10), "AN ERROR OCCURRED READING THE FILE NAMED \r\nIN\\1.ADR"},
      {"rewritten", two + "\r\n" + one + "\r\n",
       "AN ERROR OCCURRED READING THE FILE NAMED \r\nIN\\1.ADR"},
  };
  for (const Case& c : cases) {
    HeadlessPlatform h;
    Program q(h);
    h.AddDirectory("C:\\IN");
    h.AddDirectory("C:\\OUT");
    h.AddFile("C:\\IN\\1.ADR", one + "\r\n" + two + "\r\n");
    h.PushKeys("IN\r\rOUT\r\r");
    h.PushKey(' ', 1 << 30);
    SortRun run(q);
    ASSERT_TRUE(SetUpSort(run) && ReadAddressFiles(run)) << c.what;
    if (c.changedTo.empty())
      h.RemoveFile("C:\\IN\\1.ADR");
    else
      h.AddFile("C:\\IN\\1.ADR", c.changedTo);
    EXPECT_FALSE(WriteSortedFiles(run)) << c.what;
    EXPECT_NE(h.StreamText().find(c.shown), std::string::npos) << c.what << h.StreamText();
    EXPECT_EQ(h.FileContents("C:\\OUT\\1.SRT"), "") << c.what;
    EXPECT_EQ(h.OpenFileCount(), 0) << c.what;
  }
}

}  // namespace
}  // namespace pt
