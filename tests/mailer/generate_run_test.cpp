#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "mailer/mailer.h"
#include "mailer/mailer_pages.h"
#include "mailer/mailer_runs.h"
#include "support/program_fixture.h"

namespace pt {
namespace {

using namespace mailer_pages;

const std::string kStatusGap(22, ' ');

class GenerationRun : public ProgramTest {
 protected:
  GenerationRun() {
    platform.AddFile("C:\\MAIL.TEM", kTem);
    platform.AddFile("C:\\LIST.ADR", "* " + kLongRecord + "\r\n\r\n~ " + kShortRecord + "\r\n");
  }

  // Runs unattended; the exit code, or -1 if the run returned.
  int RunUnattended() {
    platform.PushKeys(" ");
    return GenerateUnattended(p, files);
  }

  MailerFiles files{"MAIL.TEM", "LIST.ADR", "MAILERS.OUT"};

  std::string Output() { return platform.FileContents("C:\\MAILERS.OUT"); }
  bool Shown(const std::string& s) { return platform.StreamText().find(s) != std::string::npos; }
};

TEST_F(GenerationRun, ShowsOneStatusRowRewrittenInPlaceAndTheSuccessMessage) {
  platform.PushKeys(" ");
  GenerateAtTheKeyboard(p, files);
  EXPECT_EQ(platform.StreamText(),
            "\rREAD LINE #1\r" + kStatusGap + "W/P ITM #1 FRM ADDRESS DATA FILE LN #1" +
                "\rREAD LINE #2"
                "\rREAD LINE #3\r" +
                kStatusGap + "W/P ITM #2 FRM ADDRESS DATA FILE LN #3" +
                "\r\n\rWRITTEN/PRINTED DISK JACKET #1"
                "\r\n\rWRITTEN/PRINTED 3.5\" LABEL PAGE #1"
                "\r\n\r\nPARCELTRON 1.1 - OPERATION SUCCESSFUL\r\nPress any key to continue..." +
                std::string(HelpLineText));
}

TEST_F(GenerationRun, LeavesTheRowsOnTheScreenWhileWaitingForTheKey) {
  // A skipped line at the end rewrites only the left part of the row.
  platform.AddFile("C:\\LIST.ADR",
                   "* " + kLongRecord + "\r\n\r\n~ " + kShortRecord + "\r\n  C13 C14\r\n");
  EXPECT_THROW(EndProgramAfterRun(p, GenerateMailers(p, files)), KeyScriptEnded);
  EXPECT_EQ(Row(1), "READ LINE #4          W/P ITM #2 FRM ADDRESS DATA FILE LN #3");
  EXPECT_EQ(Row(2), "WRITTEN/PRINTED DISK JACKET #1");
  EXPECT_EQ(Row(3), "WRITTEN/PRINTED 3.5\" LABEL PAGE #1");
  EXPECT_EQ(Row(4), "");
  EXPECT_EQ(Row(5), "PARCELTRON 1.1 - OPERATION SUCCESSFUL");
  EXPECT_EQ(Row(6), "Press any key to continue...");
}

TEST_F(GenerationRun, EndsTheProgramWithCode0AfterTheKeyWhenUnattended) {
  EXPECT_EQ(RunUnattended(), 0);
  EXPECT_EQ(platform.PendingKeys(), 0u);
  EXPECT_EQ(Output().size(), 1u + 4u * kPageBytes + 2u * kPageBytes);
}

TEST_F(GenerationRun, AReadOnlyTemplateIsOnlyReadAndServes) {
  platform.AddFile("C:\\MAIL.TEM", kTem, kAttrReadOnly);
  EXPECT_EQ(RunUnattended(), 0);
  EXPECT_EQ(Output().size(), 1u + 4u * kPageBytes + 2u * kPageBytes);
}

TEST_F(GenerationRun, ReturnsToTheEditorWithTheHelpLineWhenInteractive) {
  platform.PushKeys(" ");
  GenerateAtTheKeyboard(p, files);
  EXPECT_EQ(platform.PendingKeys(), 0u);
  EXPECT_EQ(Row(1), std::string(HelpLineText));
  EXPECT_EQ(platform.OpenFileCount(), 0);
}

TEST_F(GenerationRun, AnAddressFileWithNoSelectedRecordGivesOnlyAFormFeed) {
  platform.AddFile("C:\\LIST.ADR", "  TEXT\r\n\r\n");
  EXPECT_EQ(RunUnattended(), 0);
  EXPECT_EQ(Output(), "\f");
  EXPECT_FALSE(Shown("WRITTEN/PRINTED"));
  EXPECT_TRUE(
      Shown("\rREAD LINE #2\r\n\r\nPARCELTRON 1.1 - NO RECORD IS SELECTED (A MARK IN "
            "COLUMN 1 SELECTS ONE)\r\nPARCELTRON 1.1 - OPERATION SUCCESSFUL\r\n"));
  EXPECT_EQ(platform.ErrorLines(),
            "parceltron: LIST.ADR: no record is selected (a mark in column 1 selects one); the "
            "output holds no mailer\n");
}

TEST_F(GenerationRun, CountsWhatEachRunReadAndWrote) {
  for (int run = 0; run < 2; ++run) {
    if (run > 0) platform.RemoveFile("C:\\MAILERS.OUT");
    platform.PushKeys(" ");
    const MailerOutcome outcome = GenerateAtTheKeyboard(p, files);
    EXPECT_TRUE(outcome.completed);
    EXPECT_EQ(outcome.LinesRead, 3);
    EXPECT_EQ(outcome.ItemsWritten, 2);
    EXPECT_EQ(outcome.JacketCount, 1);
    EXPECT_EQ(outcome.Label35Count, 1);
    EXPECT_EQ(outcome.Label525Count, 0);
  }
}

// The first rows of the report for a code, as the console writes them.
std::string Report(Byte code, const std::string& name) {
  std::string row;
  switch (code) {
    case 2: row = "I CANNOT FIND THE FILE NAMED "; break;
    case 3: row = "I CANNOT FIND THE PATH/FILE NAMED "; break;
    case 5: row = "I CANNOT ACCESS THE FILE NAMED "; break;
    case 101: row = "THE DISK IN THE DEFAULT DRIVE BECAME FULL WHEN CLOSING THE FILE NAMED "; break;
    case 150: row = "I CANNOT WRITE THE FILE NAMED "; break;
    case 152: row = "I CANNOT ACCESS THE FILE NAMED "; break;
    case 154: row = "A DATA ERROR OCCURRED WHEN ACCESSING \r\nTHE FILE NAMED "; break;
    case 160: row = "AN ERROR OCCURRED WRITING THE FILE NAMED "; break;
    case 161: row = "AN ERROR OCCURRED READING THE FILE NAMED "; break;
    case 254: return "\r\n\r\nPARCELTRON 1.1 - TWO OR ALL THREE OF THE FILENAMES SPECIFIED,\r\n";
    case 255: row = "I WILL NOT OVERWRITE THE FILE/SUBDIRECTORY NAMED "; break;
  }
  return "\r\n\r\nPARCELTRON 1.1 - " + row + "\r\n" + name + "\r\n";
}

// Makes the output name appear between the search and the create.
class RacingPlatform : public HeadlessPlatform {
 public:
  Byte FindFirst(const Text& pattern, Byte mask, DirSearch& search, DirEntryInfo& found) override {
    const Byte code = HeadlessPlatform::FindFirst(pattern, mask, search, found);
    if (pattern == "MAILERS.OUT") AddFile("C:\\MAILERS.OUT", "SOMEONE ELSE'S");
    return code;
  }
};

struct FailureCase {
  const char* condition;
  std::function<void(HeadlessPlatform&, MailerFiles&)> arrange;
  Byte code;
  const char* reported;
  // What the output holds after the report; null: there is none, since a
  // run that fails leaves no part of what it wrote under the name.
  std::function<std::string()> output;
};

std::vector<FailureCase> FailureCases() {
  const auto none = nullptr;
  return {
      {"template and address file named alike",
       [](HeadlessPlatform&, MailerFiles& f) { f.AddressFileName = "MAIL.TEM"; }, 254, "MAIL.TEM",
       none},
      {"template and output named alike",
       [](HeadlessPlatform&, MailerFiles& f) { f.OutputFileName = "MAIL.TEM"; }, 254, "MAIL.TEM",
       none},
      {"address file and output named alike",
       [](HeadlessPlatform& d, MailerFiles& f) { f.OutputFileName = "LIST.ADR"; }, 254, "MAIL.TEM",
       none},
      {"template missing", [](HeadlessPlatform& d, MailerFiles&) { d.RemoveFile("C:\\MAIL.TEM"); },
       2, "MAIL.TEM", none},
      {"template one byte short, before the address file is opened",
       [](HeadlessPlatform& d, MailerFiles&) {
         d.AddFile("C:\\MAIL.TEM", kTem.substr(0, kTemplateBytes - 1));
         d.RemoveFile("C:\\LIST.ADR");
       },
       161, "MAIL.TEM", none},
      {"template read fails", [](HeadlessPlatform& d, MailerFiles&) { d.FailRead(1, 154); }, 161,
       "MAIL.TEM", none},
      {"address file missing",
       [](HeadlessPlatform& d, MailerFiles&) { d.RemoveFile("C:\\LIST.ADR"); }, 2, "LIST.ADR",
       none},
      {"address file read fails at the start",
       [](HeadlessPlatform& d, MailerFiles&) { d.FailRead(2, 154); }, 154, "LIST.ADR", none},
      {"address file read fails after the records",
       [](HeadlessPlatform& d, MailerFiles&) { d.FailRead(3, 154); }, 154, "LIST.ADR", none},
      {"output exists as a file",
       [](HeadlessPlatform& d, MailerFiles&) { d.AddFile("C:\\MAILERS.OUT", "KEEP"); }, 255,
       "MAILERS.OUT", [] { return std::string("KEEP"); }},
      {"output exists as a hidden file",
       [](HeadlessPlatform& d, MailerFiles&) { d.AddFile("C:\\MAILERS.OUT", "KEEP", kAttrHidden); },
       255, "MAILERS.OUT", [] { return std::string("KEEP"); }},
      {"output exists as a directory",
       [](HeadlessPlatform& d, MailerFiles& f) {
         d.AddDirectory("C:\\OUTDIR");
         f.OutputFileName = "OUTDIR";
       },
       255, "OUTDIR", none},
      {"output a device name with an extension",
       [](HeadlessPlatform&, MailerFiles& f) { f.OutputFileName = "PRN.TXT"; }, 255, "PRN.TXT",
       none},
      {"output path does not exist",
       [](HeadlessPlatform&, MailerFiles& f) { f.OutputFileName = "C:\\NOWHERE\\MAILERS.OUT"; }, 3,
       "C:\\NOWHERE\\MAILERS.OUT", none},
      {"output drive write-protected",
       [](HeadlessPlatform& d, MailerFiles& f) {
         d.AddDrive('A');
         d.SetWriteProtected('A', true);
         f.OutputFileName = "A:MAILERS.OUT";
       },
       150, "A:MAILERS.OUT", none},
      {"output close fails",
       [](HeadlessPlatform& d, MailerFiles&) { d.FailNextClose(kDiskFullAtClose); }, 101,
       "MAILERS.OUT", none},
      {"form feed not written",
       [](HeadlessPlatform& d, MailerFiles&) { d.FailWrite(1, kWriteProtected, 0); }, 160,
       "MAILERS.OUT", none},
      {"record pages stored short",
       [](HeadlessPlatform& d, MailerFiles&) { d.FailWrite(2, kOk, 100); }, 160, "MAILERS.OUT",
       none},
      {"summary page not written", [](HeadlessPlatform& d, MailerFiles&) { d.FailWrite(4, 0, 0); },
       160, "MAILERS.OUT", none},
      {"printer out of paper",
       [](HeadlessPlatform& d, MailerFiles& f) {
         d.SetPrinterOutOfPaper(true);
         f.OutputFileName = "PRN";
       },
       160, "PRN", none},
  };
}

TEST(GenerationFailures, EachIsReportedWithItsCodeAndFileAndEndsTheRunWithCode1) {
  for (const FailureCase& c : FailureCases()) {
    SCOPED_TRACE(c.condition);
    HeadlessPlatform platform;
    Program p(platform);
    platform.AddFile("C:\\MAIL.TEM", kTem);
    platform.AddFile("C:\\LIST.ADR", "* " + kLongRecord + "\r\n\r\n~ " + kShortRecord + "\r\n");
    MailerFiles files{"MAIL.TEM", "LIST.ADR", "MAILERS.OUT"};
    c.arrange(platform, files);
    platform.PushKeys(" ");
    EXPECT_EQ(GenerateUnattended(p, files), 1);
    const std::string& shown = platform.StreamText();
    EXPECT_NE(shown.find(Report(c.code, c.reported)), std::string::npos) << shown;
    EXPECT_EQ(shown.find("OPERATION SUCCESSFUL"), std::string::npos);
    EXPECT_EQ(platform.OpenFileCount(), 0);
    if (c.output) {
      EXPECT_TRUE(platform.FileContents("C:\\MAILERS.OUT") == c.output());
    } else {
      EXPECT_FALSE(platform.Exists("C:\\MAILERS.OUT"));
    }
  }
}

// The first template line that is not 79 characters and CR LF is named on
// standard error: before the report of a template too short, or alone when
// the template is long enough to be used (and the run ends as it would).
TEST(GenerationFailures, ATemplateLineOfTheWrongLengthIsNamed) {
  std::string shortLine = kTem;
  shortLine.erase(2 * 81 + 70, 9);  // line 3 lost its nine trailing spaces
  std::string loneLf = kTem;
  loneLf.erase(4 * 81 + 79, 1);  // line 5 ends in LF alone
  const std::string named = "parceltron: MAIL.TEM: line ";
  const std::string why = " characters long; a template line is 79 characters and CR LF\n";
  const std::string tooShort =
      "parceltron: MAIL.TEM: read error, or the file is shorter than it must be (code 161)\n";
  struct Case {
    const char* what;
    std::string tem;
    int exitCode;
    std::string errorLines;
  };
  const Case cases[] = {
      {"a sound template", kTem, 0, ""},
      {"a short line makes it too short", shortLine, 1, named + "3 is 70" + why + tooShort},
      {"a short line in a template long enough", shortLine + std::string(9, 'x'), 0,
       named + "3 is 70" + why},
      {"a line ended by LF alone", loneLf, 1, named + "5 is 79" + why + tooShort},
      {"whole lines, too few", kTem.substr(0, 300 * 81), 1, named + "301 is 0" + why + tooShort},
  };
  for (const Case& c : cases) {
    HeadlessPlatform platform;
    Program p(platform);
    platform.AddFile("C:\\MAIL.TEM", c.tem);
    platform.AddFile("C:\\LIST.ADR", "* " + kLongRecord + "\r\n");
    platform.PushKeys(" ");
    EXPECT_EQ(GenerateUnattended(p, MailerFiles{"MAIL.TEM", "LIST.ADR", "NUL"}), c.exitCode)
        << c.what;
    EXPECT_EQ(platform.ErrorLines(), c.errorLines) << c.what;
  }
}

TEST(GenerationFailures, InteractiveRunReturnsAfterTheReportAndItsKey) {
  HeadlessPlatform platform;
  Program p(platform);
  platform.AddFile("C:\\MAIL.TEM", kTem.substr(0, 100));
  platform.PushKeys(" ");
  GenerateAtTheKeyboard(p, {"MAIL.TEM", "LIST.ADR", "MAILERS.OUT"});
  EXPECT_EQ(platform.PendingKeys(), 0u);
  EXPECT_NE(platform.StreamText().find(Report(161, "MAIL.TEM")), std::string::npos);
  EXPECT_EQ(platform.RowTrimmed(1), std::string(HelpLineText));
}

TEST(GenerationFailures, AnOutputThatAppearsAfterTheSearchIsNotOverwritten) {
  RacingPlatform platform;
  Program p(platform);
  platform.AddFile("C:\\MAIL.TEM", kTem);
  platform.AddFile("C:\\LIST.ADR", "* " + kLongRecord + "\r\n");
  platform.PushKeys(" ");
  GenerateAtTheKeyboard(p, {"MAIL.TEM", "LIST.ADR", "MAILERS.OUT"});
  EXPECT_NE(platform.StreamText().find(Report(255, "MAILERS.OUT")), std::string::npos);
  EXPECT_EQ(platform.FileContents("C:\\MAILERS.OUT"), "SOMEONE ELSE'S");
}

TEST(GenerationFailures, ADiskThatFillsLeavesNoPartOfTheOutput) {
  HeadlessPlatform platform;
  Program p(platform);
  platform.AddFile("C:\\MAIL.TEM", kTem);
  platform.AddFile("C:\\LIST.ADR", "* " + kLongRecord + "\r\n* " + kShortRecord + "\r\n");
  platform.SetFreeSpace('C', 12000);
  platform.PushKeys(" ");
  EXPECT_EQ(GenerateUnattended(p, {"MAIL.TEM", "LIST.ADR", "MAILERS.OUT"}), 1);
  EXPECT_NE(platform.StreamText().find(Report(160, "MAILERS.OUT")), std::string::npos);
  EXPECT_FALSE(platform.Exists("C:\\MAILERS.OUT"));
  EXPECT_EQ(platform.FreeSpace(3), 12000);
}

TEST(GenerationFailures, DevicesAreAcceptedThoughTheSearchFindsThem) {
  for (const char* device : {"PRN", "CON", "NUL"}) {
    SCOPED_TRACE(device);
    HeadlessPlatform platform;
    Program p(platform);
    platform.AddFile("C:\\MAIL.TEM", kTem);
    platform.AddFile("C:\\LIST.ADR", "- " + kShortRecord + "\r\n");
    platform.PushKeys(" ");
    GenerateAtTheKeyboard(p, {"MAIL.TEM", "LIST.ADR", device});
    EXPECT_NE(platform.StreamText().find("OPERATION SUCCESSFUL"), std::string::npos);
  }
}

}  // namespace
}  // namespace pt
