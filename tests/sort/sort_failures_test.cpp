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

TEST_F(SortTest, The5121stRecordStopsTheSortAndGivesTheListBack) {
  SetUpDirectories();
  std::string file;
  for (int i = 0; i < 5121; ++i) file += Record(' ', std::to_string(i), "CA", "N") + "\r\n";
  platform.AddFile("C:\\IN\\1.ADR", file.substr(0, file.size() / 2));
  platform.AddFile("C:\\IN\\2.ADR", file.substr(file.size() / 2));
  AnswerPrompts();
  Later(" N");
  RunOption();
  EXPECT_NE(platform.StreamText().find("PARCELTRON 1.1 - I CANNOT COMPLETE SORT OPERATION\r\n"
                                       "Press any key to continue...\r\n"),
            std::string::npos);
  EXPECT_EQ(p.Memory.Free(), p.Memory.Capacity());
  EXPECT_EQ(platform.OpenFileCount(), 0);
  EXPECT_FALSE(SortedExists(1)) << "the sorted file begun is taken back";

  // 5,120 records are sorted.
  platform.RemoveFile("C:\\IN\\2.ADR");
  platform.AddFile("C:\\IN\\1.ADR", file.substr(0, file.rfind(Record(' ', "5120", "CA", "N"))));
  AnswerPrompts();
  RunOption();
  EXPECT_TRUE(SortedExists(2));
}

// Room for a record is asked for before its next line is read: a list that
// is full stops the sort even when that line could not have been read.
TEST_F(SortTest, AFullListStopsTheSortBeforeTheNextLineIsRead) {
  SetUpDirectories();
  const std::string file = Record(' ', "10000", "CA", "ROOM") + "\r\n" +
                           SplitRecord('*', "20000", "CA", "NO ROOM") + "\r\n  UNREADABLE\r\n";
  platform.AddFile("C:\\IN\\1.ADR", file);
  p.Memory.SetCapacity(kKeyNodeCharge);
  // One byte a read: the read that would deliver the line after the marked
  // record fails.
  platform.LimitReads(1);
  platform.FailRead(static_cast<int>(file.find("  UNREADABLE")) + 1, kDataError);
  AnswerPrompts();
  Later(" N");
  RunOption();
  const std::string& out = platform.StreamText();
  EXPECT_NE(out.find("PARCELTRON 1.1 - I CANNOT COMPLETE SORT OPERATION"), std::string::npos)
      << out;
  EXPECT_EQ(out.find("A DATA ERROR"), std::string::npos) << out;
  EXPECT_EQ(p.Memory.Free(), p.Memory.Capacity());
  EXPECT_EQ(platform.OpenFileCount(), 0);
}

TEST_F(SortTest, AKeyTypedWhileReadingOrWritingStopsTheSort) {
  struct Case {
    const char* what;
    int polls;  // checks for a key before the key arrives
    size_t recordsWritten;
  };
  // 30 records are read (30 checks), then written (30 more).
  const Case cases[] = {{"while reading", 10, 0}, {"while writing", 30 + 12, 12}};
  for (const Case& c : cases) {
    HeadlessPlatform h;
    Program q(h);
    h.AddDirectory("C:\\IN");
    h.AddDirectory("C:\\OUT");
    std::string file;
    for (int i = 0; i < 30; ++i) file += Record(' ', std::to_string(10000 + i), "CA", "N") + "\r\n";
    h.AddFile("C:\\IN\\1.ADR", file);
    h.PushKeys("YIN\r\rOUT\r\r");
    h.PushKey('x', c.polls);
    h.PushKey(' ', 1 << 30);
    h.PushKey('N', 1 << 30);
    SortAddressFiles(q);
    EXPECT_NE(h.StreamText().find("User interrupt! Press any key to continue..."),
              std::string::npos)
        << c.what;
    if (c.recordsWritten == 0) {
      EXPECT_FALSE(h.Exists("C:\\OUT\\1.SRT")) << c.what;
    } else {
      EXPECT_EQ(h.FileContents("C:\\OUT\\1.SRT").size(),
                c.recordsWritten * (Record(' ', "10000", "CA", "N").size() + 4))
          << c.what;
    }
    EXPECT_EQ(h.OpenFileCount(), 0) << c.what;
    EXPECT_EQ(q.Memory.Free(), q.Memory.Capacity()) << c.what;
  }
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
      {"no memory", [](HeadlessPlatform&, Program& q) { q.Memory.SetCapacity(0); }},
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
