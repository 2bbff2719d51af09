// Barcodes on the mailers of a PDF run, read back from the pages' drawing:
// each bar's place and height against the USPS's nominal sizes, the serials
// across runs, and the records that get none.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mailer/imb_barcode.h"
#include "mailer/mailer.h"
#include "mailer/mailer_pages.h"
#include "mailer/mailer_runs.h"
#include "support/pdf_paths.h"
#include "support/program_fixture.h"
#include "support/scoped_environment.h"

namespace pt {
namespace {

using namespace mailer_pages;

constexpr double kInch = 72;
constexpr double kTolerance = 0.001 * kInch;

// The bars a page draws, from the left: of the rectangles 0.020 inch wide.
std::vector<PdfRectangle> BarsOf(const std::vector<PdfRectangle>& page) {
  std::vector<PdfRectangle> bars;
  for (const PdfRectangle& r : page)
    if (std::fabs(r.width - kImbBarWidth * kInch) < kTolerance) bars.push_back(r);
  return bars;
}

// The top of the tallest bars.
double TopOf(const std::vector<PdfRectangle>& bars) {
  double top = 1e9;
  for (const PdfRectangle& b : bars) top = std::min(top, b.top);
  return top;
}

// Each bar's state from where it stands against the tallest bar's top and
// bottom, its height held to the nominal one of that state.
std::string LettersOf(const std::vector<PdfRectangle>& bars) {
  double top = 1e9, bottom = -1e9;
  for (const PdfRectangle& b : bars) {
    top = std::min(top, b.top);
    bottom = std::max(bottom, b.top + b.height);
  }
  std::string letters;
  for (const PdfRectangle& b : bars) {
    const bool ascends = std::fabs(b.top - top) < kTolerance;
    const bool descends = std::fabs(b.top + b.height - bottom) < kTolerance;
    const char letter = ascends && descends ? 'F' : ascends ? 'A' : descends ? 'D' : 'T';
    const double nominal = letter == 'F'   ? kImbFullBarHeight
                           : letter == 'T' ? kImbTrackerHeight
                                           : kImbHalfBarHeight;
    EXPECT_NEAR(b.height, nominal * kInch, kTolerance) << letter;
    letters += letter;
  }
  return letters;
}

class BarcodeRun : public ProgramTest {
 protected:
  ScopedEnv offset{"PARCELTRON_PDF_OFFSET", nullptr};
  ScopedEnv paper{"PAPERSIZE", "letter"};

  BarcodeRun() {
    platform.SetSettingsFolder("C:\\CONFIG");
    platform.AddFile("C:\\MAIL.TEM", kTem);
  }
  void Settings(const std::string& lines) { platform.AddFile("C:\\CONFIG\\settings", lines); }
  MailerOutcome Run(const std::string& addresses, const std::string& output) {
    platform.AddFile("C:\\LIST.ADR", addresses);
    platform.ClearStreamText();
    platform.PushKeys(" ");
    return GenerateAtTheKeyboard(p, {"MAIL.TEM", "LIST.ADR", Text(output)});
  }
  std::vector<std::vector<PdfRectangle>> Pages(const std::string& output) {
    return PdfPageRectangles(platform.FileContents("C:\\" + output));
  }
  bool Shown(const std::string& s) { return platform.StreamText().find(s) != std::string::npos; }
};

constexpr const char* kMailer =
    "imb-mailer-id = 567094\nimb-service-type = 234\nimb-barcode-id = 01\n";

TEST_F(BarcodeRun, TheTravellingPagesCarryTheBarsOfTheirRecordAtTheNominalSizes) {
  Settings(std::string(kMailer) + "imb-first-serial = 987654321\n");
  // The USPS's example: tracking 01 234 567094 987654321, routing 01234567891.
  const std::string us = "C1 C2 C3 01234-5678-91 NY ALBANY 1_MAIN_ST SUITE_2 JOHN_DOE ~ ACME DR";
  const std::string threeLines = "C1 C2 C3 012345678 NY ALBANY 1_MAIN_ST ~ JOHN_DOE ~ ~ ~";
  ASSERT_TRUE(Run("* " + us + "\r\n- " + threeLines + "\r\n  " + kShortRecord + "\r\n+ " +
                      kShortRecord + "\r\n",
                  "OUT.PDF")
                  .completed);
  const auto pages = Pages("OUT.PDF");
  // Pages 1 and 2 of the first record, page 3 of the second, page 4 of the
  // Canadian one, the jacket page.
  ASSERT_EQ(pages.size(), 5u);
  const std::vector<PdfRectangle> first = BarsOf(pages[0]);
  ASSERT_EQ(first.size(), 65u);
  EXPECT_EQ(LettersOf(first), "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA");
  for (size_t i = 1; i < first.size(); ++i)
    EXPECT_NEAR(first[i].left - first[i - 1].left, kImbBarPitch * kInch, kTolerance);
  // The first bar at the address's left edge (column 13), the bars' top
  // 1/16 inch below the row of its fifth and last line (page line 46).
  EXPECT_NEAR(first[0].left, kInch / 4 + 12 * 7.2, kTolerance);
  EXPECT_NEAR(TopOf(first), kInch / 4 + 46 * 12 + kInch / 16, kTolerance);

  EXPECT_TRUE(BarsOf(pages[1]).empty()) << "the copies on page 2 travel with nobody";
  const std::vector<PdfRectangle> third = BarsOf(pages[2]);
  ASSERT_EQ(third.size(), 65u);
  ImbBars expected{};
  ASSERT_TRUE(EncodeImb("01234567094987654322", "012345678", expected));
  EXPECT_EQ(LettersOf(third), ImbBarLetters(expected));
  // Three lines: the bars stay inside the place (page line 11 to 15).
  EXPECT_NEAR(TopOf(third), kInch / 4 + 13 * 12 + kInch / 16, kTolerance);
  EXPECT_TRUE(BarsOf(pages[3]).empty()) << "no barcode for an address outside the US";
  EXPECT_TRUE(BarsOf(pages[4]).empty());

  EXPECT_TRUE(Shown("PARCELTRON 1.1 - 2 BARCODES, 0 WITHOUT; SERIALS 987654321 TO 987654322"))
      << platform.StreamText();
  EXPECT_NE(
      platform.ErrorLines().find("parceltron: OUT.PDF: barcode serials 987654321 to 987654322\n"),
      std::string::npos)
      << platform.ErrorLines();
  // The five-line address puts the bars over the template's own text below
  // the place: said once.
  const std::string told = "parceltron: MAIL.TEM: the template has text where the barcode goes";
  const size_t at = platform.ErrorLines().find(told);
  EXPECT_NE(at, std::string::npos) << platform.ErrorLines();
  EXPECT_EQ(platform.ErrorLines().find(told, at + 1), std::string::npos);
}

// The USPS's test cases that have a routing code, each made by a run from
// its IDs and serial and read back from the page as bar heights.
TEST_F(BarcodeRun, TheUspsTestCasesReadBackFromThePages) {
  struct Case {
    const char *barcodeId, *serviceType, *mailerId, *serial, *zip, *bars;
  } cases[] = {
      {"53", "379", "777234", "994544928", "51135-7594-61",
       "DAFDTDAFFDFTDADTDDFTTFDTATATFFFDFTTFFFTFDDTDAAFATDFTFDFDTTTDTTFDA"},
      {"53", "055", "494689", "272602879", "13765-5836-89",
       "AFDADAFTAFDTDFTFTFDAAFDDTAFDFDTTFADATAATAAAADDDFAAAAATDADAFADFTTT"},
      {"40", "120", "111574", "675115924", "62176609110",
       "DDAFFFDAFTFDFFAAATTTDDFFTFADDFAFTTDAAAAAADFTTFDTAFDDTDDADATDAFAFF"},
      {"82", "205", "455868", "913559972", "54765515722",
       "TTTADTFFADAFDTTFDTAADATFFFADFFTDDFFFATDADAATAAADDATFTAADFADTADADD"},
      {"01", "234", "567094", "987654321", "01234",
       "DTTAFADDTTFTDTFTFDTDDADADAFADFATDDFTAAAFDTTADFAAATDFDTDFADDDTDFFT"},
      {"01", "234", "567094", "987654321", "01234-5678",
       "ADFTTAFDTTTTFATTADTAAATFTFTATDAAAFDDADATATDTDTTDFDTDATADADTDFFTFA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zip);
    for (const char* made : {"C:\\CONFIG\\imb-serials", "C:\\OUT.PDF"})
      if (platform.Exists(made)) platform.RemoveFile(made);
    Settings(std::string("imb-barcode-id = ") + c.barcodeId +
             "\nimb-service-type = " + c.serviceType + "\nimb-mailer-id = " + c.mailerId +
             "\nimb-first-serial = " + c.serial + "\n");
    ASSERT_TRUE(
        Run("- C1 C2 C3 " + std::string(c.zip) + " TX AUSTIN 1_MAIN_ST\r\n", "OUT.PDF").completed);
    EXPECT_EQ(LettersOf(BarsOf(Pages("OUT.PDF")[0])), c.bars);
  }
}

TEST_F(BarcodeRun, SerialsRunOnAcrossRunsAndAFailedRunGivesThemBack) {
  Settings(kMailer);
  const std::string us = "* C1 C2 C3 10001 NY NEW_YORK 1_MAIN_ST\r\n";
  ASSERT_TRUE(Run(us + us, "A.PDF").completed);
  EXPECT_TRUE(Shown("2 BARCODES, 0 WITHOUT; SERIALS 0 TO 1")) << platform.StreamText();
  // A run that fails (the output exists) uses none.
  platform.AddFile("C:\\B.PDF", "mine");
  EXPECT_FALSE(Run(us, "B.PDF").completed);
  // Text and runs to nowhere take none either.
  ASSERT_TRUE(Run(us, "C.TXT").completed);
  ASSERT_TRUE(Run(us, "NUL.PDF").completed);
  ASSERT_TRUE(Run(us, "D.PDF").completed);
  EXPECT_TRUE(Shown("1 BARCODES, 0 WITHOUT; SERIALS 2 TO 2")) << platform.StreamText();
  EXPECT_EQ(platform.FileContents("C:\\CONFIG\\imb-serials"), "567094 = 3\n");
  // One that fails after its first page gives back every serial it took.
  platform.FailWrite(2);
  EXPECT_EQ(Run(us + us, "E.PDF").errorLine,
            "E.PDF: write error, or not enough space on the disk (code 160)");
  EXPECT_EQ(platform.FileContents("C:\\CONFIG\\imb-serials"), "567094 = 3\n");
  // The printer may have had the first page: its serial stays used.
  platform.FailWrite(2);
  EXPECT_FALSE(Run(us + us, "PRN.PDF").completed);
  EXPECT_EQ(platform.FileContents("C:\\CONFIG\\imb-serials"), "567094 = 4\n");
}

TEST_F(BarcodeRun, ARecordWithoutAUsableZipGetsNoneAndIsCounted) {
  Settings(kMailer);
  ASSERT_TRUE(Run("* C1 C2 C3 1234 NY NEW_YORK 1_MAIN_ST\r\n", "OUT.PDF").completed);
  EXPECT_TRUE(BarsOf(Pages("OUT.PDF")[0]).empty());
  EXPECT_TRUE(Shown("0 BARCODES, 1 WITHOUT")) << platform.StreamText();
}

TEST_F(BarcodeRun, WithoutAMailerIdNothingChanges) {
  ASSERT_TRUE(Run("* C1 C2 C3 10001 NY NEW_YORK 1_MAIN_ST\r\n", "OUT.PDF").completed);
  EXPECT_TRUE(BarsOf(Pages("OUT.PDF")[0]).empty());
  EXPECT_FALSE(Shown("BARCODES"));
  EXPECT_EQ(platform.ErrorLines(), "");
}

TEST_F(BarcodeRun, ABadSettingIsRefusedWithItsKeyAndNothingIsWritten) {
  Settings("imb-mailer-id = 567094\n");
  EXPECT_FALSE(Run("* C1 C2 C3 10001 NY NEW_YORK 1_MAIN_ST\r\n", "OUT.PDF").completed);
  EXPECT_FALSE(platform.Exists("C:\\OUT.PDF"));
}

// Labels wide and tall enough get the barcode below the address, inside the
// label; smaller ones are printed without it, and the run says so once.
TEST_F(BarcodeRun, LabelsWithRoomForItCarryTheBarcodeAndSmallerOnesDoNot) {
  Settings(kMailer);
  platform.AddFile("C:\\LIST.ADR",
                   "* C1 C2 C3 10001 NY NEW_YORK 1_MAIN_ST SUITE_2 ANN ~ ACME\r\n"
                   "* " +
                       kShortRecord + "\r\n");
  platform.PushKeys("  ");
  ASSERT_TRUE(GenerateLabels(p, {"", "LIST.ADR", "BIG.PDF"}, Text("5163"), 1).completed);
  const auto big = Pages("BIG.PDF");
  ASSERT_EQ(big.size(), 1u);
  const std::vector<PdfRectangle> bars = BarsOf(big[0]);
  ASSERT_EQ(bars.size(), 65u) << "one barcode: the Canadian label has none";
  const LabelSheet& sheet = *FindLabelSheet("5163");
  const LabelPlace first = PlaceOfLabel(sheet, 0);
  double top = 1e9, bottom = 0;
  for (const PdfRectangle& b : bars) {
    top = std::min(top, b.top);
    bottom = std::max(bottom, b.top + b.height);
  }
  EXPECT_NEAR(bars[0].left, first.left + sheet.margin, kTolerance);
  EXPECT_GT(bars.back().left + bars.back().width, first.left);
  EXPECT_LT(bars.back().left, first.left + sheet.labelWidth - sheet.margin);
  EXPECT_GT(top, first.top + sheet.margin);
  EXPECT_LT(bottom, first.top + sheet.labelHeight - sheet.margin);
  EXPECT_TRUE(Shown("1 BARCODES, 0 WITHOUT; SERIALS 0 TO 0")) << platform.StreamText();

  ASSERT_TRUE(GenerateLabels(p, {"", "LIST.ADR", "SMALL.PDF"}, Text("5160"), 1).completed);
  EXPECT_TRUE(BarsOf(Pages("SMALL.PDF")[0]).empty());
  EXPECT_NE(platform.ErrorLines().find(
                "parceltron: SMALL.PDF: the labels of sheet 5160 are too small for the "
                "barcode; printed without it\n"),
            std::string::npos)
      << platform.ErrorLines();
  EXPECT_EQ(platform.FileContents("C:\\CONFIG\\imb-serials"), "567094 = 1\n");
}

}  // namespace
}  // namespace pt
