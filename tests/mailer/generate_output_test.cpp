#include <gtest/gtest.h>

#include <string>

#include "mailer/mailer.h"
#include "mailer/mailer_pages.h"
#include "mailer/mailer_runs.h"
#include "support/program_fixture.h"

namespace pt {
namespace {

using namespace mailer_pages;

std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

const std::string kLongPages12 = Pages(kTem, 1, 2, kLongAddress);
const std::string kShortPages12 = Pages(kTem, 1, 2, kShortAddress);

struct OutputCase {
  const char* name;
  std::string addresses;
  std::string output;  // everything after the form feed
  int linesRead, itemsWritten, jackets, label35Pages, label525Pages;
};

std::vector<OutputCase> OutputCases() {
  const std::string lng = kLongRecord, shrt = kShortRecord;
  // The tail past the 255th character would be a "-" record if it were read
  // as a line of its own.
  std::string longLine = "* " + lng;
  longLine.resize(255, ' ');
  longLine += "- " + shrt;
  return {
      {"no selected record", "  COPIED TEXT\r\n\r\n \r\n  " + lng + "\r\n", "", 4, 0, 0, 0, 0},
      {"every marker",
       "* " + lng + "\r\n  C13 C14 C15\r\n\r\n- " + shrt + "\r\n+ " + lng + "\r\n| " + shrt +
           "\r\n~ " + lng + "\r\nA " + shrt + "\r\n",
       kLongPages12 + Pages(kTem, 3, 1, kShortAddress) + Pages(kTem, 4, 1, kLongAddress) +
           kShortPages12 + kLongPages12 + kShortPages12 + Page(kTem, 5) + Page(kTem, 5) +
           Page(kTem, 6) + Page(kTem, 7),
       8, 6, 2, 1, 1},
      {"a shorter address after a longer one", "* " + lng + "\r\n* " + shrt + "\r\n* " + lng,
       kLongPages12 + kShortPages12 + kLongPages12 + Repeat(Page(kTem, 5), 3), 3, 3, 3, 0, 0},
      {"ten 3.5-inch labels", Repeat("~ " + lng + "\r\n", 10),
       Repeat(kLongPages12, 10) + Page(kTem, 6), 10, 10, 0, 1, 0},
      {"eleven 3.5-inch labels", Repeat("~ " + lng + "\r\n", 11),
       Repeat(kLongPages12, 11) + Page(kTem, 6) + Page(kTem, 6), 11, 11, 0, 2, 0},
      {"twenty-one 5.25-inch labels", Repeat("| " + shrt + "\r\n", 21),
       Repeat(kShortPages12, 21) + Repeat(Page(kTem, 7), 3), 21, 21, 0, 0, 3},
      {"nine split records and a letter", Repeat("* " + lng + "\r\n  C13\r\n", 9) + "Q " + lng,
       Repeat(kLongPages12, 10) + Repeat(Page(kTem, 5), 10), 19, 10, 10, 0, 0},
      {"single pages add no summary page", "- " + lng + "\r\n+ " + shrt + "\r\n",
       Pages(kTem, 3, 1, kLongAddress) + Pages(kTem, 4, 1, kShortAddress), 2, 2, 0, 0, 0},
      {"LF-only line ends", "* " + lng + "\n\n- " + shrt + "\n",
       kLongPages12 + Pages(kTem, 3, 1, kShortAddress) + Page(kTem, 5), 3, 2, 1, 0, 0},
      {"a file saved by the editor", "* " + lng + "\r\n\x1a", kLongPages12 + Page(kTem, 5), 1, 1, 1,
       0, 0},
      {"a line longer than 255 characters", longLine + "\r\n", kLongPages12 + Page(kTem, 5), 1, 1,
       1, 0, 0},
  };
}

class GeneratedOutput : public ProgramTest {
 protected:
  void Run(const std::string& addresses, const std::string& output, const std::string& tem = kTem) {
    platform.AddFile("C:\\MAIL.TEM", tem);
    platform.AddFile("C:\\LIST.ADR", addresses);
    platform.PushKeys(" ");
    outcome = GenerateAtTheKeyboard(p, {"MAIL.TEM", "LIST.ADR", Text(output)});
  }

  void ExpectCounts(const OutputCase& c) {
    EXPECT_EQ(outcome.LinesRead, c.linesRead);
    EXPECT_EQ(outcome.ItemsWritten, c.itemsWritten);
    EXPECT_EQ(outcome.JacketCount, c.jackets);
    EXPECT_EQ(outcome.Label35Count, c.label35Pages);
    EXPECT_EQ(outcome.Label525Count, c.label525Pages);
  }

  MailerOutcome outcome;
};

TEST_F(GeneratedOutput, AFileGetsAFormFeedAndThePagesOfEverySelectedRecord) {
  for (const OutputCase& c : OutputCases()) {
    SCOPED_TRACE(c.name);
    HeadlessPlatform fresh;
    Program run(fresh);
    fresh.AddFile("C:\\MAIL.TEM", kTem);
    fresh.AddFile("C:\\LIST.ADR", c.addresses);
    fresh.PushKeys(" ");
    const MailerOutcome outcome =
        GenerateAtTheKeyboard(run, {"MAIL.TEM", "LIST.ADR", "MAILERS.OUT"});
    EXPECT_TRUE(fresh.FileContents("C:\\MAILERS.OUT") == "\f" + c.output);
    EXPECT_EQ(fresh.FileContents("C:\\MAILERS.OUT").size(), c.output.size() + 1);
    EXPECT_EQ(outcome.LinesRead, c.linesRead);
    EXPECT_EQ(outcome.ItemsWritten, c.itemsWritten);
    EXPECT_EQ(outcome.JacketCount, c.jackets);
    EXPECT_EQ(outcome.Label35Count, c.label35Pages);
    EXPECT_EQ(outcome.Label525Count, c.label525Pages);
    EXPECT_EQ(fresh.OpenFileCount(), 0);
  }
}

TEST_F(GeneratedOutput, ThePrinterGetsExactlyTheBytesAFileGets) {
  const OutputCase c = OutputCases()[1];
  Run(c.addresses, "PRN");
  EXPECT_TRUE(platform.PrinterOutput() == "\f" + c.output);
  ExpectCounts(c);
}

// form-feeds = yes: a form feed after every page for the printer, never
// in a file; without it (or with no) the printer's bytes are as ever.
TEST_F(GeneratedOutput, FormFeedsSettingPutsOneAfterEveryPrinterPageOnly) {
  const OutputCase c = OutputCases()[1];
  platform.SetSettingsFolder("C:\\CFG");
  platform.AddFile("C:\\CFG\\SETTINGS", "form-feeds = yes\n");
  Run(c.addresses, "PRN");
  std::string paged = "\f";
  for (size_t at = 0; at < c.output.size(); at += kPageBytes)
    paged += c.output.substr(at, kPageBytes) + "\f";
  EXPECT_TRUE(platform.PrinterOutput() == paged);
  ExpectCounts(c);
  Run(c.addresses, "MAILERS.OUT");
  EXPECT_TRUE(platform.FileContents("C:\\MAILERS.OUT") == "\f" + c.output);

  HeadlessPlatform fresh;
  Program run(fresh);
  fresh.SetSettingsFolder("C:\\CFG");
  fresh.AddFile("C:\\CFG\\SETTINGS", "form-feeds = sometimes\n");
  fresh.AddFile("C:\\MAIL.TEM", kTem);
  fresh.AddFile("C:\\LIST.ADR", c.addresses);
  fresh.PushKeys(" ");
  EXPECT_EQ(GenerateUnattended(run, {"MAIL.TEM", "LIST.ADR", "PRN"}), 1);
  EXPECT_EQ(fresh.ErrorLines(),
            "parceltron: C:\\CFG\\settings: form-feeds = \"sometimes\": is neither yes nor no "
            "(code 10)\n");
  EXPECT_EQ(fresh.PrinterOutput(), "");
}

TEST_F(GeneratedOutput, TheNullDeviceCountsEverythingAndStoresNothing) {
  const OutputCase c = OutputCases()[1];
  Run(c.addresses, "NUL");
  ExpectCounts(c);
  EXPECT_FALSE(platform.Exists("C:\\NUL"));
  EXPECT_NE(platform.StreamText().find("OPERATION SUCCESSFUL"), std::string::npos);
}

TEST_F(GeneratedOutput, TheConsoleShowsThePagesAmongTheStatusRows) {
  Run("* " + kLongRecord + "\r\n", "CON");
  const std::string expected = "\f\rREAD LINE #1" + kLongPages12 +
                               "\r                      W/P ITM #1 FRM ADDRESS DATA FILE LN #1"
                               "\r\n" +
                               Page(kTem, 5) + "\rWRITTEN/PRINTED DISK JACKET #1\r\n\r\n";
  EXPECT_EQ(platform.StreamText().substr(0, expected.size()), expected);
}

TEST_F(GeneratedOutput, OnlyTheFirst32886BytesOfATemplateAreUsed) {
  const OutputCase c = OutputCases()[1];
  Run(c.addresses, "MAILERS.OUT", kTem + std::string(5000, '#'));
  EXPECT_TRUE(platform.FileContents("C:\\MAILERS.OUT") == "\f" + c.output);
}

}  // namespace
}  // namespace pt
