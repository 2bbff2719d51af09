// A PDF output on the test platform: which names ask for one, the offset's
// forms, and what a failure leaves (nothing, where a text output keeps what
// was written). What the pages hold is checked with poppler's tools on the
// built program (tests/e2e).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "mailer/mailer.h"
#include "mailer/mailer_pages.h"
#include "mailer/mailer_runs.h"
#include "mailer/pdf_pages.h"
#include "support/program_fixture.h"
#include "support/scoped_environment.h"

namespace pt {
namespace {

using namespace mailer_pages;

TEST(PdfOutputName, EndsInPdfInAnyCaseAndIsNoConsole) {
  const struct {
    const char* name;
    bool pdf;
  } cases[] = {
      {"MAILERS.PDF", true}, {"mailers.pdf", true},   {"C:\\OUT\\M.Pdf", true},
      {"PRN.PDF", true},     {"NUL.PDF", true},       {"A:.PDF", true},
      {"CON.PDF", false},    {"C:\\CON.PDF", false},  {"MAILERS.OUT", false},
      {"PDF", false},        {"MAILERS.PDFX", false}, {"MAILERSPDF", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPdfOutputName(Text(c.name)), c.pdf) << c.name;
}

TEST(PdfOutputName, ADeviceWithThePdfExtensionIsTheDeviceAndOtherNamesAreAsBefore) {
  for (const char* name : {"PRN", "CON", "NUL", "PRN.PDF", "con.pdf", "C:\\TMP\\NUL.PDF"})
    EXPECT_TRUE(IsOutputDeviceName(Text(name))) << name;
  for (const char* name : {"PRN.TXT", "PRNX.PDF", "MAILERS.PDF", "PRN.PDF.OUT"})
    EXPECT_FALSE(IsOutputDeviceName(Text(name))) << name;
}

TEST(PdfOffset, TwoNumbersOfInchesWithADecimalPoint) {
  const struct {
    const char* value;
    bool good;
    double x = 0, y = 0;
  } cases[] = {
      {"0.1,-0.05", true, 0.1, -0.05},
      {"1.0,2", true, 1, 2},
      {" +0.5 , .25 ", true, 0.5, 0.25},
      {"-0,-10.", true, 0, -10},
      {"12.5,10.0", true, 12.5, 10},  // the paper decides how far is too far
      {"", false},
      {"0.5", false},
      {"0,5,0,5", false},  // a decimal comma
      {"1;2", false},
      {"1.,", false},
      {",.1", false},
      {"1,2,3", false},
      {"a,b", false},
      {"1e1,0.", false},
      {"inf,0.", false},
      {"0.,nan", false},
      {"0x1,0.", false},
      {"--1,0.", false},
      {"+-1,0.", false},
      {"0.,+-1", false},
  };
  for (const auto& c : cases) {
    double x = 99, y = 99;
    std::string reason;
    EXPECT_EQ(ParsePdfOffset(c.value, x, y, reason), c.good) << c.value;
    if (c.good) {
      EXPECT_DOUBLE_EQ(x, c.x) << c.value;
      EXPECT_DOUBLE_EQ(y, c.y) << c.value;
    } else {
      EXPECT_EQ(x, 99) << c.value;
      EXPECT_EQ(reason.substr(0, 33), "is not two numbers of inches, acr") << c.value;
    }
  }
  // Two whole numbers may be one with a decimal comma.
  for (const char* ambiguous : {"0,5", "1,2", "-0,-10"}) {
    double x = 99, y = 99;
    std::string reason;
    EXPECT_FALSE(ParsePdfOffset(ambiguous, x, y, reason)) << ambiguous;
    EXPECT_EQ(reason.substr(0, 12), "is ambiguous") << ambiguous;
  }
}

class PdfRun : public ProgramTest {
 protected:
  ScopedEnv offset{"PARCELTRON_PDF_OFFSET", nullptr};
  ScopedEnv paper{"PAPERSIZE", "letter"};

  PdfRun() {
    platform.AddFile("C:\\MAIL.TEM", kTem);
    platform.AddFile("C:\\LIST.ADR", "* " + kLongRecord + "\r\n- " + kShortRecord + "\r\n");
  }

  void Run(const std::string& output) {
    platform.PushKeys(" ");
    GenerateAtTheKeyboard(p, {"MAIL.TEM", "LIST.ADR", Text(output)});
  }
  bool Shown(const std::string& s) { return platform.StreamText().find(s) != std::string::npos; }
};

TEST_F(PdfRun, AWholeDocumentWithTheRowsAndMessageOfAFileRun) {
  Run("MAILERS.OUT");
  const std::string textRows = platform.StreamText();
  platform.ClearStreamText();
  Run("MAILERS.PDF");
  EXPECT_EQ(platform.StreamText(), textRows);
  const std::string pdf = platform.FileContents("C:\\MAILERS.PDF");
  EXPECT_EQ(pdf.substr(0, 7), "%PDF-1.");
  EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
  EXPECT_EQ(platform.OpenFileCount(), 0);
}

TEST_F(PdfRun, AnExistingNameIsNeverOverwrittenNorTakenAway) {
  platform.AddFile("C:\\MAILERS.PDF", "mine");
  Run("MAILERS.PDF");
  EXPECT_TRUE(Shown("I WILL NOT OVERWRITE THE FILE/SUBDIRECTORY NAMED "));
  EXPECT_EQ(platform.FileContents("C:\\MAILERS.PDF"), "mine");
}

// Each fault once for a PDF and once for a text output: neither is left.
TEST_F(PdfRun, AnOutputThatCannotBeFinishedIsTakenAway) {
  const struct {
    const char* name;
    std::function<void(HeadlessPlatform&)> fault;
    const char* shown;
  } cases[] = {
      {"a write fails", [](HeadlessPlatform& h) { h.FailWrite(3, kGeneralFailure); },
       "AN ERROR OCCURRED WRITING THE FILE NAMED "},
      {"the disk fills", [](HeadlessPlatform& h) { h.SetFreeSpace('C', 2000); },
       "AN ERROR OCCURRED WRITING THE FILE NAMED "},
      {"the close fails", [](HeadlessPlatform& h) { h.FailNextClose(kDiskFullAtClose); },
       "DRIVE BECAME FULL WHEN CLOSING THE FILE NAMED "},
      // The template is the first read, the address file's buffer the next.
      {"the address file cannot be read", [](HeadlessPlatform& h) { h.FailRead(2, kDataError); },
       "A DATA ERROR OCCURRED"},
  };
  for (const auto& c : cases) {
    for (const std::string output : {"MAILERS.PDF", "MAILERS.OUT"}) {
      SCOPED_TRACE(std::string(c.name) + " " + output);
      HeadlessPlatform fresh;
      Program run(fresh);
      fresh.AddFile("C:\\MAIL.TEM", kTem);
      fresh.AddFile("C:\\LIST.ADR", "* " + kLongRecord + "\r\n- " + kShortRecord + "\r\n");
      c.fault(fresh);
      const int32_t freeBefore = fresh.FreeSpace(3);
      fresh.PushKeys(" ");
      GenerateAtTheKeyboard(run, {"MAIL.TEM", "LIST.ADR", Text(output)});
      EXPECT_NE(fresh.StreamText().find(c.shown), std::string::npos);
      EXPECT_FALSE(fresh.Exists("C:\\" + output));
      EXPECT_EQ(fresh.OpenFileCount(), 0);
      EXPECT_EQ(fresh.FreeSpace(3), freeBefore);
    }
  }
}

TEST_F(PdfRun, APrintJobThatCannotBeFinishedIsCancelled) {
  Run("PRN.PDF");
  EXPECT_EQ(platform.PrinterOutput().substr(0, 5), "%PDF-");
  const size_t printed = platform.PrinterOutput().size();
  platform.FailWrite(2, kOutOfPaper);
  Run("PRN.PDF");
  EXPECT_EQ(platform.PrinterOutput().size(), printed);
  EXPECT_TRUE(Shown("AN ERROR OCCURRED WRITING THE FILE NAMED "));
}

TEST_F(PdfRun, TheConsoleShowsThePagesWhateverTheExtension) {
  Run("CON.PDF");
  EXPECT_TRUE(Shown("\f\rREAD LINE #1P1L1:"));
  EXPECT_FALSE(Shown("%PDF"));
}

TEST_F(PdfRun, ABadOffsetIsRefusedBeforeAnythingIsWrittenAndTheEditorGetsItBack) {
  ScopedEnv bad("PARCELTRON_PDF_OFFSET", "0,5;0,5");
  Run("MAILERS.PDF");
  EXPECT_TRUE(
      Shown("PARCELTRON 1.1 - THE SETTING PARCELTRON_PDF_OFFSET \"0,5;0,5\" CANNOT BE USED:\r\n"
            "IS NOT TWO NUMBERS OF INCHES, ACROSS AND DOWN, SUCH AS \"0.1,-0.05\"\r\n"
            "Press any key to continue..."));
  EXPECT_FALSE(platform.Exists("C:\\MAILERS.PDF"));
  EXPECT_EQ(platform.OpenFileCount(), 0);
  EXPECT_EQ(platform.PendingKeys(), 0u);
  EXPECT_EQ(platform.ErrorLines(), "");
  // A text output does not look at it.
  Run("MAILERS.OUT");
  EXPECT_TRUE(platform.Exists("C:\\MAILERS.OUT"));
}

// Each setting the variables or the settings file give, refused with where
// it was set, its value and why.
TEST_F(PdfRun, ABadSettingEndsAnUnattendedRunWithCode1AndTheErrorLine) {
  const std::string file = "C:\\CFG\\settings";
  const struct {
    const char* variable;
    const char* value;
    const char* settings;
    std::string line;
  } cases[] = {
      {"PARCELTRON_PDF_OFFSET", "x", "",
       "PARCELTRON_PDF_OFFSET: \"x\": is not two numbers of inches, across and down, such as "
       "\"0.1,-0.05\""},
      {"PARCELTRON_PDF_OFFSET", "0,5", "offset = 0,5",
       "PARCELTRON_PDF_OFFSET: \"0,5\": is ambiguous (a decimal comma, or two numbers?): write "
       "the numbers with decimal points, such as \"0.0,5.0\", or the settings file's offset"},
      {"PARCELTRON_PDF_OFFSET", "-0.3,0.0", "",
       "PARCELTRON_PDF_OFFSET: \"-0.3,0.0\": puts the first column's left edge or the first "
       "line's top outside the paper or more than 10 inches in"},
      {"PAPERSIZE", "napkin", "",
       "PAPERSIZE: \"napkin\": is not a paper size libpaper knows (such as letter or a4)"},
      {"PAPERSIZE", "letter/", "",
       "PAPERSIZE: \"letter/\": is not a paper size libpaper knows (such as letter or a4)"},
      {"PAPERSIZE", "", "paper = ../../etc/passwd",
       file + ": paper = \"../../etc/passwd\": is not a paper size libpaper knows (such as "
              "letter or a4)"},
      {"PAPERSIZE", "", "offset = 1 inch",
       file + ": offset = \"1 inch\": is not one length or two (across, then down), each a "
              "number and in, mm, cm or pt, such as \"0,5 1,0\" or \"12.7mm;25.4mm\""},
      {"PAPERSIZE", "", "offset = 0 280mm",
       file + ": offset = \"0 280mm\": puts the first column's left edge or the first line's "
              "top outside the paper or more than 10 inches in"},
      {"PAPERSIZE", "", "offset=8in\nscale = 200",
       file + ": offset = \"8in\": puts the first column's left edge or the first line's top "
              "outside the paper or more than 10 inches in"},
      {"PAPERSIZE", "", "scale = 20%",
       file + ": scale = \"20%\": is not one percentage or two (across, then down), each from "
              "50 to 200, such as \"100,5 99,8\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ScopedEnv bad(c.variable, c.value);
    HeadlessPlatform fresh;
    Program run(fresh);
    fresh.SetSettingsFolder("C:\\CFG");
    fresh.AddFile(file, c.settings);
    fresh.AddFile("C:\\MAIL.TEM", kTem);
    fresh.AddFile("C:\\LIST.ADR", "* " + kLongRecord + "\r\n");
    fresh.PushKeys(" ");
    EXPECT_EQ(GenerateUnattended(run, {"MAIL.TEM", "LIST.ADR", "MAILERS.PDF"}), 1);
    EXPECT_EQ(fresh.ErrorLines(), "parceltron: " + c.line + " (code 10)\n");
    EXPECT_FALSE(fresh.Exists("C:\\MAILERS.PDF"));
    EXPECT_EQ(fresh.OpenFileCount(), 0);
  }
}

}  // namespace
}  // namespace pt
