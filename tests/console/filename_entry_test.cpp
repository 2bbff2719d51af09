#include <string>

#include "console/browser.h"
#include "console/console.h"
#include "support/program_fixture.h"

namespace pt {
namespace {

constexpr const char* kInstruction =
    "Type complete filename or drive letter and colon & press enter or bksp to fix";
constexpr const char* kBrowseInstruction =
    "Use ^E and ^X to browse filenames and press enter to select it";
constexpr const char* kBrowseAdvice = "{selecting a directory file changes the current directory}";
constexpr const char* kQuestion = "Is this string correct [cr]|(Y)es/(N)o?";
constexpr char kCtrlE = static_cast<char>(Ctrl('E')), kCtrlX = static_cast<char>(Ctrl('X'));

// Files shown with the headless platform's default time.
std::string FileRow(const std::string& name, int size) {
  return name + "  " + std::to_string(size) + "  1-JAN-2000  12.00.00  ARCHIVE";
}

class FilenameEntryTest : public ProgramTest {
 protected:
  FilenameEntryTest() {
    // C:\ holds A.ADR, B.TEM and SUB; SUB holds ".", ".." and FILE.ADR.
    platform.AddFile("C:\\A.ADR", "abc");
    platform.AddFile("C:\\B.TEM", "12345");
    platform.AddDirectory("C:\\SUB");
    platform.AddFile("C:\\SUB\\FILE.ADR", "hello, world");
    // The caller's heading row, as the dialogs write it.
    SelectMessageArea(p);
    Write(p, "For .TEM file...");
    WriteLineEnd(p);
  }

  // Runs the dialog on keys; true when it returned before the keys ran out.
  bool Enter(const std::string& keys, Text start = Text()) {
    platform.PushKeys(keys);
    name = start;
    choice = kNotReturned;
    try {
      choice = EnterFilename(p, name);
    } catch (const KeyScriptEnded&) {
      return false;
    }
    return true;
  }

  bool AllMemoryGivenBack() const { return p.Memory.Free() == p.Memory.Capacity(); }

  Text name;
  static constexpr FileChoice kNotReturned{BrowseOutcome::BrowseFailed, 99};
  FileChoice choice = kNotReturned;
};

TEST_F(FilenameEntryTest, AUnixPathIsTypedAsItIs) {
  ASSERT_TRUE(Enter("/sub/file.adr\r\r"));
  EXPECT_EQ(name, "\\SUB\\FILE.ADR");
  EXPECT_EQ(choice.outcome, BrowseOutcome::FileChosen);
  EXPECT_EQ(Row(22), "\\sub\\file.adr");
}

TEST_F(FilenameEntryTest, TypedNameIsUpperCasedAndReturnedAsChosen) {
  ASSERT_TRUE(Enter("b:\\list.adr\r\r"));
  EXPECT_EQ(name, "B:\\LIST.ADR");
  EXPECT_EQ(choice.outcome, BrowseOutcome::FileChosen);
  EXPECT_EQ(choice.size, 0);
  EXPECT_EQ(Row(21), kInstruction);
  EXPECT_EQ(Row(22), "b:\\list.adr");
  EXPECT_EQ(Row(23), kQuestion);
}

TEST_F(FilenameEntryTest, EmptyEntryIsAskedAgainOnTheSameRow) {
  ASSERT_TRUE(Enter("\r\rx.adr\r\r"));
  EXPECT_EQ(name, "X.ADR");
  EXPECT_EQ(Row(22), "x.adr");
  EXPECT_EQ(Row(23), kQuestion);
  EXPECT_EQ(Row(24), "");
}

// An answer of spaces only is empty; "~" is the home directory, upper-cased
// with the rest.
TEST_F(FilenameEntryTest, SpacesAloneAreAskedAgainAndTheHomeIsExpanded) {
  platform.SetHomeDirectory("C:\\SUB");
  ASSERT_TRUE(Enter("   \r\r ~/my list.adr \r\r"));
  EXPECT_EQ(name, "C:\\SUB\\MY LIST.ADR");
  EXPECT_EQ(choice.outcome, BrowseOutcome::FileChosen);
  EXPECT_EQ(Row(22), " ~\\my list.adr");
}

TEST_F(FilenameEntryTest, EscAtTheNameOrInTheListCancels) {
  for (const std::string& keys :
       {std::string("a.adr\x1b"), std::string("c:\r\r") + kCtrlX + "\x1b"}) {
    ClearArea(p);
    ASSERT_TRUE(Enter(keys)) << keys;
    EXPECT_EQ(choice.outcome, BrowseOutcome::Cancelled) << keys;
    EXPECT_TRUE(p.console.nameEntryCancelled) << keys;
    EXPECT_EQ(name, "") << keys;
    EXPECT_TRUE(AllMemoryGivenBack()) << keys;
  }
}

TEST_F(FilenameEntryTest, NamesThatAreNotADriveAloneAreReturnedWithoutBrowsing) {
  for (const char* typed : {"1:", "c\\", ":c", "cc", "c:x", "c"}) {
    SCOPED_TRACE(typed);
    ASSERT_TRUE(Enter(std::string(typed) + "\r\r"));
    EXPECT_EQ(name, UpperCase(Text(typed)));
    EXPECT_EQ(choice.outcome, BrowseOutcome::FileChosen);
  }
  EXPECT_EQ(platform.PendingKeys(), 0u);
}

TEST_F(FilenameEntryTest, CallersNameIsTakenAsGivenWithoutAsking) {
  ASSERT_TRUE(Enter("", Text("prn")));
  EXPECT_EQ(name, "prn");
  EXPECT_EQ(choice.size, 0);
  EXPECT_EQ(Row(21), "");
}

TEST_F(FilenameEntryTest, BrowsingADriveShowsItsFirstEntryBelowTheDirectory) {
  EXPECT_FALSE(Enter("c:\r\r"));
  EXPECT_EQ(Row(20), "For .TEM file...");
  EXPECT_EQ(Row(21), kBrowseInstruction);
  EXPECT_EQ(Row(22), kBrowseAdvice);
  EXPECT_EQ(Row(23), "READING THE (SUB)DIRECTORY OF");
  EXPECT_EQ(Row(24), "C:\\");
  EXPECT_EQ(Row(25), FileRow("A.ADR", 3));
}

TEST_F(FilenameEntryTest, NextEntryReplacesTheShownOneOnTheSameRow) {
  EXPECT_FALSE(Enter(std::string("c:\r\r") + kCtrlX + kCtrlX));
  EXPECT_EQ(Row(24), "C:\\");
  EXPECT_EQ(Row(25), "SUB\\  1-JAN-2000  12.00.00");
}

TEST_F(FilenameEntryTest, PreviousAndNextWrapAroundTheList) {
  struct Case {
    std::string moves;
    const char* chosen;
  } cases[] = {
      {"", "C:\\A.ADR"},
      {std::string(1, kCtrlX), "C:\\B.TEM"},
      {std::string(3, kCtrlX), "C:\\A.ADR"},
      {std::string(2, kCtrlE), "C:\\B.TEM"},
      {std::string{kCtrlE, kCtrlE, kCtrlE, kCtrlE, kCtrlX}, "C:\\A.ADR"},
      {"zq1 " + std::string(1, kCtrlX), "C:\\B.TEM"},  // other keys are dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    ASSERT_TRUE(Enter("c:\r\r" + c.moves + "\r"));
    EXPECT_EQ(name, c.chosen);
  }
}

TEST_F(FilenameEntryTest, OneEntryDirectoryShowsTheSameEntryEitherWay) {
  platform.AddDrive('A');
  platform.AddFile("A:\\ONLY.TXT", "x");
  EXPECT_FALSE(Enter(std::string("a:\r\r") + kCtrlE + kCtrlX + kCtrlE));
  EXPECT_EQ(Row(24), "A:\\");
  EXPECT_EQ(Row(25), FileRow("ONLY.TXT", 1));
  ASSERT_TRUE(Enter(std::string("a:\r\r") + kCtrlE + kCtrlX + kCtrlE + "\r"));
  EXPECT_EQ(name, "A:\\ONLY.TXT");
  EXPECT_EQ(choice.size, 1);
}

TEST_F(FilenameEntryTest, EnteringASubdirectoryListsItFromTheSearchsFirstEntry) {
  EXPECT_FALSE(Enter(std::string("c:\r\r") + kCtrlE + "\r"));
  EXPECT_EQ(Row(21), kBrowseInstruction);
  EXPECT_EQ(Row(22), kBrowseAdvice);
  EXPECT_EQ(Row(23), "READING THE (SUB)DIRECTORY OF");
  EXPECT_EQ(Row(24), "C:\\SUB");
  EXPECT_EQ(Row(25).substr(0, 4), ".\\  ");
}

TEST_F(FilenameEntryTest, DotDotOfAFirstLevelDirectoryGoesBackToTheRoot) {
  EXPECT_FALSE(Enter(std::string("c:\r\r") + kCtrlE + "\r" + kCtrlX + "\r"));
  EXPECT_EQ(name, "C:\\");
  EXPECT_EQ(Row(23), "READING THE (SUB)DIRECTORY OF");
  EXPECT_EQ(Row(24), "C:\\");
  EXPECT_EQ(Row(25), FileRow("A.ADR", 3));
}

TEST_F(FilenameEntryTest, DotReadsTheSameDirectoryAgain) {
  EXPECT_FALSE(Enter(std::string("c:\r\r") + kCtrlE + "\r\r"));
  EXPECT_EQ(name, "C:\\SUB");
  EXPECT_EQ(Row(24), "C:\\SUB");
  EXPECT_EQ(Row(25).substr(0, 4), ".\\  ");
}

TEST_F(FilenameEntryTest, SelectingAFileInASubdirectoryReturnsItsPathAndSize) {
  // Room for one list of three at a time: the root's list must be given back
  // before the subdirectory's is read.
  p.Memory.SetCapacity(3 * kDirEntryCost);
  ASSERT_TRUE(Enter(std::string("c:\r\r") + kCtrlE + "\r" + kCtrlE + "\r"));
  EXPECT_EQ(name, "C:\\SUB\\FILE.ADR");
  EXPECT_EQ(choice.outcome, BrowseOutcome::FileChosen);
  EXPECT_EQ(choice.size, 12);
  EXPECT_TRUE(AllMemoryGivenBack());
  // The chosen directory stays current; the row is ended below the entry.
  Text current;
  ASSERT_EQ(platform.GetCurrentDirectory(3, current), kOk);
  EXPECT_EQ(current, "C:\\SUB");
  EXPECT_EQ(Row(24), FileRow("FILE.ADR", 12));
  EXPECT_EQ(Row(25), "");
}

TEST_F(FilenameEntryTest, LongNameIsShownOnOneRowAndReturnedWhole) {
  const std::string longName(100, 'L');
  platform.AddDrive('D');
  platform.AddFile("D:\\" + longName, "xy");
  ASSERT_TRUE(Enter("d:\r\r\r"));
  EXPECT_EQ(name.str(), "D:\\" + longName);
  EXPECT_EQ(Row(24), std::string(79, 'L'));  // the row, scrolled up by the line end
  EXPECT_EQ(Row(25), "");
}

TEST_F(FilenameEntryTest, PathTooLongForATextIsRefusedRatherThanCut) {
  // E:\ + 200 characters + \ + 60 characters is more than 255; cut to 255
  // it would name the directory beside it.
  const std::string outer(200, 'D'), inner(60, 'E'), cut(51, 'E');
  platform.AddDrive('E');
  platform.AddDirectory("E:\\" + outer + "\\" + inner);
  platform.AddDirectory("E:\\" + outer + "\\" + cut);
  ASSERT_TRUE(Enter(std::string("e:\r\r\r") + kCtrlE + "\rk"));
  EXPECT_EQ(choice.outcome, BrowseOutcome::BrowseFailed);
  EXPECT_NE(platform.StreamText().find("I CANNOT FIND THE PATH/FILE NAMED \r\nE:\\" + outer),
            std::string::npos);
  EXPECT_TRUE(AllMemoryGivenBack());
}

TEST_F(FilenameEntryTest, LongDirectoryIsShownByItsEnd) {
  const std::string outer(100, 'D');
  platform.AddDrive('E');
  platform.AddDirectory("E:\\" + outer);
  EXPECT_FALSE(Enter("e:\r\r\r"));
  EXPECT_EQ(Row(24), "..." + std::string(76, 'D'));
  EXPECT_EQ(Row(25).substr(0, 4), ".\\  ");
}

TEST_F(FilenameEntryTest, DriveThatCannotBeMadeCurrentIsReportedAndFails) {
  platform.AddDrive('A');
  platform.SetNotReady('A', true);
  struct Case {
    const char* typed;
    const char* report;
  } cases[] = {
      {"q:",
       "AN ERROR OCCURRED WHEN ACCESSING THE FILE NAMED \r\nQ:\\\r\n"
       "ON THE DISK IN THE Q DRIVE"},
      {"a:",
       "I CANNOT ACCESS THE FILE NAMED \r\nA:\\\r\n"
       "BECAUSE THERE IS NO DISK IN THE A DRIVE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    platform.ClearStreamText();
    ASSERT_TRUE(Enter(std::string(c.typed) + "\r\rk"));
    EXPECT_EQ(choice.outcome, BrowseOutcome::BrowseFailed);
    EXPECT_NE(platform.StreamText().find(c.report), std::string::npos);
    EXPECT_EQ(platform.PendingKeys(), 0u);
    EXPECT_EQ(Row(20), HelpLineText);
  }
}

TEST_F(FilenameEntryTest, EmptyRootIsToldAndEndsTheDialog) {
  platform.AddDrive('B');
  ASSERT_TRUE(Enter("b:\r\rk"));
  EXPECT_EQ(choice.outcome, BrowseOutcome::RootEmpty);
  EXPECT_NE(platform.StreamText().find(
                "PARCELTRON 1.1 - NO FILES IN THE ROOT DIRECTORY\r\nPress any key to continue..."),
            std::string::npos);
  EXPECT_EQ(platform.PendingKeys(), 0u);
  EXPECT_EQ(Row(20), HelpLineText);
  EXPECT_EQ(Row(21), "");
}

TEST_F(FilenameEntryTest, ListNeedsOneEntrysMemoryForEachEntry) {
  const std::string told =
      "PARCELTRON 1.1 - I CANNOT READ ALL FILENAMES IN (SUB)DIRECTORY FROM DISK\r\n"
      "Press any key to continue...";
  struct Case {
    uint32_t capacity;
    BrowseOutcome result;
  } cases[] = {
      {3 * kDirEntryCost, BrowseOutcome::FileChosen},
      {3 * kDirEntryCost - 1, BrowseOutcome::ListNoMemory},
      {0, BrowseOutcome::ListNoMemory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.capacity);
    platform.ClearStreamText();
    p.Memory.SetCapacity(c.capacity);
    ASSERT_TRUE(Enter(c.result == BrowseOutcome::FileChosen ? "c:\r\r\r" : "c:\r\rk"));
    EXPECT_EQ(choice.outcome, c.result);
    EXPECT_EQ(platform.StreamText().find(told) != std::string::npos,
              c.result == BrowseOutcome::ListNoMemory);
    EXPECT_EQ(platform.PendingKeys(), 0u);
    EXPECT_TRUE(AllMemoryGivenBack());
  }
}

}  // namespace
}  // namespace pt
