#include <vector>

#include "console/console.h"
#include "support/program_fixture.h"

namespace pt {
namespace {

class DiskErrorTest : public ProgramTest {
 protected:
  // The rows of a report written on a cleared full screen, from row 3 (after
  // the two line ends), up to "Press any key to continue...".
  std::vector<std::string> ReportRows(Byte code, const char* name) {
    SelectFullScreenArea(p);
    ClearArea(p);
    platform.PushKeys(" ");
    ReportDiskError(p, code, Text(name));
    std::vector<std::string> rows;
    // After the key the full-screen area is cleared again; read the stream.
    std::string s = platform.StreamText();
    platform.ClearStreamText();
    size_t start = 0;
    for (size_t i = 0; i + 1 < s.size(); ++i)
      if (s[i] == '\r' && s[i + 1] == '\n') {
        rows.push_back(s.substr(start, i - start));
        start = i + 2;
      }
    rows.push_back(s.substr(start));
    return rows;
  }
};

TEST_F(DiskErrorTest, EveryCodeHasItsRows) {
  struct Case {
    Byte code;
    std::vector<std::string> rows;
  } cases[] = {
      {2, {"I CANNOT FIND THE FILE NAMED ", "B:LIST.ADR", "ON THE DISK IN THE B DRIVE"}},
      {3, {"I CANNOT FIND THE PATH/FILE NAMED ", "B:LIST.ADR", "ON THE DISK IN THE B DRIVE"}},
      {5, {"I CANNOT ACCESS THE FILE NAMED ", "B:LIST.ADR", "ON THE DISK IN THE B DRIVE"}},
      {101, {"THE DISK IN THE B DRIVE BECAME FULL WHEN CLOSING THE FILE NAMED ", "B:LIST.ADR"}},
      {150,
       {"I CANNOT WRITE THE FILE NAMED ", "B:LIST.ADR",
        "ON THE WRITE-PROTECTED DISK IN THE B DRIVE"}},
      {151,
       {"I CANNOT ACCESS AN UNKNOWN UNIT FOR THE FILE NAMED ", "B:LIST.ADR",
        "ON THE UNKNOWN B DRIVE"}},
      {152,
       {"I CANNOT ACCESS THE FILE NAMED ", "B:LIST.ADR",
        "BECAUSE THERE IS NO DISK IN THE B DRIVE"}},
      {153,
       {"I CANNOT EXECUTE AN UNKNOWN COMMAND FOR THE FILE NAMED ", "B:LIST.ADR",
        "ON THE DISK IN THE B DRIVE"}},
      {154,
       {"A DATA ERROR OCCURRED WHEN ACCESSING ", "THE FILE NAMED ", "B:LIST.ADR",
        "ON THE DISK IN THE B DRIVE",
        "THE DISK IN THE B DRIVE IS EITHER DAMAGED, COPY-PROTECTED, OR UNFORMATTED"}},
      {159, {"THE PRINTER RAN OUT OF PAPER WHILE", "PRINTING THE PARCELTRON TEMPLATES TO IT"}},
      {160,
       {"AN ERROR OCCURRED WRITING THE FILE NAMED ", "B:LIST.ADR", "ON THE DISK IN THE B DRIVE",
        "OR THE DISK IN THE B DRIVE HAS INSUFFICIENT SPACE ON IT"}},
      {161,
       {"AN ERROR OCCURRED READING THE FILE NAMED ", "B:LIST.ADR", "ON THE DISK IN THE B DRIVE",
        "OR THE FILE IS POSSIBLY A PARCELTRON TEMPLATE FILE AND IT IS TOO SMALL"}},
      {254,
       {"TWO OR ALL THREE OF THE FILENAMES SPECIFIED,",
        "WHETHER INVALID OR NOT, ARE IDENTICAL TO EACH OTHER.",
        "ALL THREE FILENAMES SPECIFIED MUST BE DIFFERENT FROM EACH OTHER"}},
      {255,
       {"I WILL NOT OVERWRITE THE FILE/SUBDIRECTORY NAMED ", "B:LIST.ADR",
        "ON THE DISK IN THE B DRIVE"}},
      {15,
       {"AN ERROR OCCURRED WHEN ACCESSING THE FILE NAMED ", "B:LIST.ADR",
        "ON THE DISK IN THE B DRIVE",
        "THE DISK IN THE B DRIVE IS EITHER DAMAGED, COPY-PROTECTED, OR UNFORMATTED"}},
      {4,
       {"AN ERROR OCCURRED WHEN ACCESSING THE FILE NAMED ", "B:LIST.ADR",
        "ON THE DISK IN THE B DRIVE",
        "THE DISK IN THE B DRIVE IS EITHER DAMAGED, COPY-PROTECTED, OR UNFORMATTED"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected = {"", ""};
    expected.push_back("PARCELTRON 1.1 - " + c.rows[0]);
    for (size_t i = 1; i < c.rows.size(); ++i) expected.push_back(c.rows[i]);
    expected.push_back("Press any key to continue..." + std::string(HelpLineText));
    EXPECT_EQ(ReportRows(c.code, "B:LIST.ADR"), expected) << "code " << int(c.code);
  }
}

TEST_F(DiskErrorTest, InteractiveReportWaitsClearsAndShowsTheHelpLine) {
  SelectMessageArea(p);
  platform.PushKeys("k");
  ReportDiskError(p, 2, Text("B:LIST.ADR"));
  EXPECT_EQ(platform.PendingKeys(), 0u);
  EXPECT_EQ(Row(20), std::string(HelpLineText));
  EXPECT_EQ(Row(21), "");
}

TEST_F(DiskErrorTest, SuccessAndNoMoreFilesDoNothing) {
  RunFiles files;
  RunFilesLent lent(p, files);
  FileHandle h = kNoFile;
  ASSERT_EQ(platform.CreateFile(Text("OPEN.TXT"), CreateMode::Truncate, h), kOk);
  files.BinaryOutputFile = h;
  for (Byte code : {Byte{0}, Byte{18}}) ReportDiskError(p, code, Text("X"));
  EXPECT_EQ(platform.StreamText(), "");
  EXPECT_EQ(platform.OpenFileCount(), 1);
}

TEST_F(DiskErrorTest, ReportClosesAllFourFilesOfTheRun) {
  RunFiles files;
  RunFilesLent lent(p, files);
  platform.AddFile("IN.TXT", "line\r\n");
  FileHandle h = kNoFile;
  ASSERT_EQ(platform.OpenFile(Text("IN.TXT"), OpenMode::Read, h), kOk);
  files.BinaryInputFile = h;
  ASSERT_EQ(files.TextInputFile.Open(platform, Text("IN.TXT"), 512), kOk);
  ASSERT_EQ(platform.CreateFile(Text("OUT.BIN"), CreateMode::Truncate, h), kOk);
  files.BinaryOutputFile = h;
  ASSERT_EQ(files.TextOutputFile.Create(platform, Text("OUT.TXT"), CreateMode::Truncate, 512), kOk);
  platform.PushKeys(" ");
  ReportDiskError(p, 5, Text("IN.TXT"));
  EXPECT_EQ(platform.OpenFileCount(), 0);
  EXPECT_EQ(files.BinaryInputFile, kNoFile);
  EXPECT_FALSE(files.TextInputFile.IsOpen());
}

// A run lends its files only while it lives: a report closes those of the
// run at hand, and after it the files of the run around it again.
TEST_F(DiskErrorTest, AReportClosesTheFilesOfTheRunAtHandOnly) {
  RunFiles outer;
  RunFilesLent outerLent(p, outer);
  ASSERT_EQ(platform.CreateFile(Text("OUTER.BIN"), CreateMode::Truncate, outer.BinaryOutputFile),
            kOk);
  {
    RunFiles inner;
    RunFilesLent innerLent(p, inner);
    ASSERT_EQ(platform.CreateFile(Text("INNER.BIN"), CreateMode::Truncate, inner.BinaryOutputFile),
              kOk);
    platform.PushKeys(" ");
    ReportDiskError(p, 5, Text("INNER.BIN"));
    EXPECT_EQ(inner.BinaryOutputFile, kNoFile);
    EXPECT_EQ(platform.OpenFileCount(), 1);
  }
  EXPECT_EQ(p.runFiles, &outer);
  platform.PushKeys(" ");
  ReportDiskError(p, 5, Text("OUTER.BIN"));
  EXPECT_EQ(platform.OpenFileCount(), 0);
}

TEST_F(DiskErrorTest, UnattendedReportEndsWithCodeOneAndRestores) {
  platform.AddDirectory("C:\\WORK");
  p.StartDirectory = Text("C:\\WORK");
  p.SavedVideoMode = 7;
  p.SavedCursorShape[0] = 11;
  p.SavedCursorShape[1] = 12;
  ASSERT_EQ(platform.ChangeDirectory(Text("C:\\")), kOk);
  p.InteractiveMode = false;
  platform.PushKeys(" ");
  EXPECT_EQ(ExitCodeOf([&] { ReportDiskError(p, 2, Text("X.ADR")); }), 1);
  EXPECT_EQ(platform.PendingKeys(), 0u);
  EXPECT_EQ(platform.VideoMode(), 7);
  EXPECT_EQ(platform.CursorShapeStart(), 11);
  EXPECT_EQ(platform.CursorShapeEnd(), 12);
  Text dir;
  platform.GetCurrentDirectory(0, dir);
  EXPECT_EQ(dir, "C:\\WORK");
  // An empty row stands between the message and the prompt.
  const std::string& s = platform.StreamText();
  EXPECT_NE(s.find("ON THE DISK IN THE DEFAULT DRIVE\r\n\r\nPress any key to continue..."),
            std::string::npos);
  // Once the terminal is restored, one line says what failed.
  EXPECT_EQ(platform.ErrorLines(), "parceltron: X.ADR: file not found (code 2)\n");
}

TEST_F(DiskErrorTest, AnInteractiveReportLeavesNoErrorLine) {
  platform.PushKeys(" ");
  ReportDiskError(p, 2, Text("X.ADR"));
  EXPECT_EQ(platform.ErrorLines(), "");
}

TEST_F(DiskErrorTest, TheErrorLineNamesTheFileWhereOneFailed) {
  struct Case {
    Byte code;
    const char* name;
    const char* line;
  } cases[] = {
      {161, "B:MAIL.TEM",
       "B:MAIL.TEM: read error, or the file is shorter than it must be (code 161)"},
      {255, "OUT.PRN", "OUT.PRN: the file or directory exists and is not overwritten (code 255)"},
      {15, "D:X", "D:X: invalid drive (code 15)"},
      {77, "X", "X: disk or device error (code 77)"},
      // Not one file's fault: no name before the words.
      {254, "MAIL.TEM", "two or all three of the file names are the same (code 254)"},
      {159, "PRN", "the printer ran out of paper (code 159)"},
      {2, "", "file not found (code 2)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DiskErrorLine(p, c.code, Text(c.name)), c.line) << int{c.code};
}

TEST(DriveNameTest, LetterAndColonFirstOrDefault) {
  struct Case {
    const char* name;
    const char* drive;
  } cases[] = {
      {"a:\\x.adr", "A"},        {"B:", "B"},
      {"c:list.adr", "C"},       {"LIST.ADR", "DEFAULT"},
      {"\\LIST.ADR", "DEFAULT"}, {"..\\LIST.ADR", "DEFAULT"},
      {"", "DEFAULT"},           {"1:X", "DEFAULT"},
      {"AB:X", "DEFAULT"},
  };
  for (const Case& c : cases) EXPECT_EQ(DriveName(Text(c.name)), c.drive) << c.name;
}

}  // namespace
}  // namespace pt
