// Address labels, the calibration page and the paper that cuts pages off,
// from the shell: where each label's words stand, read back with poppler's
// pdftotext -bbox and compared with the sheet table made from gLabels'
// templates; the usage errors; the preferences every PDF carries.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "mailer/mailer_pages.h"
#include "support/command_output.h"
#include "support/host_files.h"
#include "support/run_binary.h"

namespace pt {
namespace {

namespace fs = std::filesystem;

// The table as the program has it, read from its source.
struct Sheet {
  std::string part;
  double paperWidth, paperHeight, labelWidth, labelHeight, margin, left, top, pitchAcross,
      pitchDown;
  int across, down;
};

const Sheet& SheetOf(const std::string& part) {
  static const std::vector<Sheet> sheets = [] {
    std::vector<Sheet> all;
    std::istringstream table(
        ReadAll(std::string(PT_SOURCE_DIR) + "/src/mailer/label_sheet_table.h"));
    for (std::string line; std::getline(table, line);) {
      if (line.rfind("    {\"", 0) != 0) continue;
      Sheet s;
      // Part, brand, description and paper in quotes; then the numbers.
      size_t at = 0;
      std::string quoted[4];
      for (std::string& q : quoted) {
        const size_t open = line.find('"', at), close = line.find('"', open + 1);
        q = line.substr(open + 1, close - open - 1);
        at = close + 1;
      }
      s.part = quoted[0];
      if (std::sscanf(line.c_str() + at, ", %lf, %lf, %lf, %lf, %lf, %lf, %lf, %lf, %lf, %d, %d",
                      &s.paperWidth, &s.paperHeight, &s.labelWidth, &s.labelHeight, &s.margin,
                      &s.left, &s.top, &s.pitchAcross, &s.pitchDown, &s.across, &s.down) == 11)
        all.push_back(s);
    }
    return all;
  }();
  for (const Sheet& s : sheets)
    if (s.part == part) return s;
  std::abort();
}

double Attribute(const std::string& tag, const std::string& name) {
  const size_t at = tag.find(name + "=\"");
  return at == std::string::npos ? NAN : std::atof(tag.c_str() + at + name.size() + 2);
}

struct Word {
  int page;
  double xMin, yMin, xMax, yMax;
  std::string text;
};

std::vector<Word> Words(const fs::path& pdf) {
  const std::string html = Capture("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
  std::vector<Word> words;
  int page = 0;
  for (size_t at = 0; (at = html.find('<', at)) != std::string::npos; ++at) {
    if (html.compare(at, 6, "<page ") == 0) ++page;
    if (html.compare(at, 6, "<word ") != 0) continue;
    const size_t close = html.find('>', at), end = html.find("</word>", close);
    const std::string tag = html.substr(at, close - at);
    words.push_back({page, Attribute(tag, "xMin"), Attribute(tag, "yMin"), Attribute(tag, "xMax"),
                     Attribute(tag, "yMax"), html.substr(close + 1, end - close - 1)});
  }
  return words;
}

// A record whose first address line is "LABEL nn".
std::string Records(int count) {
  std::string adr;
  for (int i = 1; i <= count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "LABEL_%02d", i);
    adr += "* C1 C2 C3 12345 NY ALBANY 1_MAIN_ST SUITE_2 " + std::string(name) +
           " ~ ACME DR C13 C14\r\n";
  }
  // Unselected and continuation lines make no label.
  adr += "  C1 C2 C3 99999 NY NOWHERE X X NOT_SELECTED ~ X X C13 C14\r\n";
  return adr;
}

class LabelsFromTheShell : public ::testing::Test {
 protected:
  LabelsFromTheShell() {
    char pattern[] = "/tmp/pt_labels_XXXXXX";
    dir = mkdtemp(pattern);
    unsetenv("PAPERSIZE");
    setenv("PAPERCONF", (dir / "no-papersize").c_str(), 1);
    unsetenv("PARCELTRON_PDF_OFFSET");
  }
  ~LabelsFromTheShell() override { fs::remove_all(dir); }

  RunResult Run(const std::vector<std::string>& args, std::vector<std::string> env = {}) {
    env.insert(env.begin(), "XDG_CONFIG_HOME=" + (dir / "config").string());
    return RunProgramBinary(args, " ", dir.string(), env);
  }
  void Settings(const std::string& text) {
    fs::create_directories(dir / "config/parceltron");
    WriteAll(dir / "config/parceltron/settings", text);
  }
  std::string Remembered() { return ReadAll(dir / "config/parceltron/labels-next"); }

  fs::path dir;
};

// Label n (from 1) of each label's first word, "LABEL", on which page.
std::map<int, Word> FirstWords(const std::vector<Word>& words) {
  std::map<int, Word> labels;
  for (size_t i = 0; i + 1 < words.size(); ++i)
    if (words[i].text == "LABEL") labels[std::atoi(words[i + 1].text.c_str())] = words[i];
  return labels;
}

TEST_F(LabelsFromTheShell, EachAddressStandsInsideItsLabelAsTheSheetTableHasIt) {
  WriteAll(dir / "LIST.ADR", Records(32));
  for (const char* part : {"5160", "L7160", "5163", "5196"}) {
    SCOPED_TRACE(part);
    const Sheet& sheet = SheetOf(part);
    const int perSheet = sheet.across * sheet.down;
    fs::remove(dir / "OUT.PDF");
    ASSERT_EQ(Run({"--labels", part, "list.adr", "out.pdf"}).exitCode, 0);
    const std::vector<Word> words = Words(dir / "OUT.PDF");
    const std::map<int, Word> first = FirstWords(words);
    ASSERT_EQ(first.size(), 32u);
    const auto check = [&](int n) {
      SCOPED_TRACE(n);
      const int index = (n - 1) % perSheet;
      const double left = sheet.left + (index % sheet.across) * sheet.pitchAcross + sheet.margin;
      const double top = sheet.top + (index / sheet.across) * sheet.pitchDown + sheet.margin;
      const Word& w = first.at(n);
      EXPECT_EQ(w.page, (n - 1) / perSheet + 1);
      EXPECT_NEAR(w.xMin, left, 0.5);
      EXPECT_GE(w.yMin, top - 0.5);
      EXPECT_LT(w.yMin, top + 3);
    };
    for (int n : {1, 2, sheet.across + 1, perSheet / 2, perSheet, 32}) check(std::min(n, 32));
    // Every word inside the margin of a label.
    for (const Word& w : words) {
      bool inside = false;
      for (int index = 0; index < perSheet && !inside; ++index) {
        const double left = sheet.left + (index % sheet.across) * sheet.pitchAcross;
        const double top = sheet.top + (index / sheet.across) * sheet.pitchDown;
        inside = w.xMin >= left + sheet.margin - 0.5 &&
                 w.xMax <= left + sheet.labelWidth - sheet.margin + 0.5 &&
                 w.yMin >= top + sheet.margin - 0.5 &&
                 w.yMax <= top + sheet.labelHeight - sheet.margin + 0.5;
      }
      EXPECT_TRUE(inside) << w.text << " at " << w.xMin << "," << w.yMin;
    }
    EXPECT_EQ(Capture("pdftotext '" + (dir / "OUT.PDF").string() + "' -").find("NOT"),
              std::string::npos);
  }
}

TEST_F(LabelsFromTheShell, APartUsedSheetAndWhereTheNextRunStarts) {
  WriteAll(dir / "FOUR.ADR", Records(4));
  // Labels 29 and 30 of the first sheet, 1 and 2 of the next.
  ASSERT_EQ(Run({"--labels", "--first", "29", "four.adr", "a.pdf"}).exitCode, 0);
  std::map<int, Word> first = FirstWords(Words(dir / "A.PDF"));
  const Sheet& sheet = SheetOf("5160");
  EXPECT_NEAR(first.at(1).xMin, sheet.left + sheet.pitchAcross + sheet.margin, 0.5);
  EXPECT_NEAR(first.at(1).yMin, sheet.top + 9 * sheet.pitchDown + sheet.margin, 3);
  EXPECT_EQ(first.at(3).page, 2);
  EXPECT_NEAR(first.at(3).xMin, sheet.left + sheet.margin, 0.5);
  EXPECT_EQ(Remembered(), "5160 = 3\n");
  // The next run of the sheet begins there: label 3, across.
  ASSERT_EQ(Run({"--labels", "5160", "four.adr", "b.pdf"}).exitCode, 0);
  first = FirstWords(Words(dir / "B.PDF"));
  EXPECT_NEAR(first.at(1).xMin, sheet.left + 2 * sheet.pitchAcross + sheet.margin, 0.5);
  EXPECT_EQ(Remembered(), "5160 = 7\n");
  // Each sheet its own; a run to NUL and a refused run remember nothing.
  ASSERT_EQ(Run({"--labels", "l7160", "four.adr", "c.pdf"}).exitCode, 0);
  ASSERT_EQ(Run({"--labels", "5160", "four.adr", "NUL"}).exitCode, 0);
  ASSERT_EQ(Run({"--labels", "5160", "four.adr", "nul.labels.pdf"}).exitCode, 0);
  ASSERT_EQ(Run({"--labels", "5160", "four.adr", "c.pdf"}).exitCode, 1);  // exists
  EXPECT_EQ(Remembered(), "5160 = 7\nl7160 = 5\n");
  EXPECT_FALSE(fs::exists(dir / "NUL.LABELS.PDF"));
}

TEST_F(LabelsFromTheShell, TheSheetOfTheSettingsOrOfThePaperAndItsScale) {
  WriteAll(dir / "ONE.ADR", Records(1));
  const struct {
    std::string settings;
    std::vector<std::string> env;
    const char* sheet;
    double scale;
    const char* size;
  } cases[] = {
      {"", {}, "5160", 1, "612 x 792"},
      {"", {"PAPERSIZE=a4"}, "L7160", 1, "595.276 x 841.89"},
      {"labels = L7163\npaper = letter", {}, "L7163", 1, "595.276 x 841.89"},
      {"labels=5161\nscale = 50", {}, "5161", 0.5, "612 x 792"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    Settings(c.settings);
    fs::remove(dir / "OUT.PDF");
    ASSERT_EQ(Run({"--labels", "one.adr", "out.pdf"}, c.env).exitCode, 0);
    const Sheet& sheet = SheetOf(c.sheet);
    const Word w = FirstWords(Words(dir / "OUT.PDF")).at(1);
    EXPECT_NEAR(w.xMin, c.scale * (sheet.left + sheet.margin), 0.5);
    EXPECT_NE(Capture("pdfinfo '" + (dir / "OUT.PDF").string() + "'").find(c.size),
              std::string::npos);
  }
  Settings("labels = 9999\n");
  const RunResult r = Run({"--labels", "one.adr", "x.pdf"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.errors.find("parceltron: " + (dir / "config/parceltron/settings").string() +
                          ": labels = \"9999\": is not a label sheet this version knows (5160, "),
            0u)
      << r.errors;
  EXPECT_FALSE(fs::exists(dir / "X.PDF"));
}

TEST_F(LabelsFromTheShell, ACommandLineThatCannotBeRunIsAUsageError) {
  WriteAll(dir / "ONE.ADR", Records(1));
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--labels", "one.adr", "out.txt"}, "the output must be a PDF"},
      {{"--labels", "one.adr", "con.pdf"}, "the output must be a PDF"},
      {{"--labels", "9999", "one.adr", "out.pdf"}, "\"9999\" is not a label sheet"},
      {{"--labels", "--first", "31", "5160", "one.adr", "out.pdf"}, "--first 31: sheet 5160"},
      {{"--labels", "--first", "22", "l7160", "one.adr", "out.pdf"}, "--first 22: sheet L7160"},
      {{"--labels", "--first", "31", "one.adr", "out.pdf"}, "--first 31: sheet 5160"},
      {{"--labels", "--first", "0", "one.adr", "out.pdf"}, "--first wants the number"},
      {{"--labels", "--first", "one.adr", "out.pdf"}, "--first wants the number"},
      {{"--labels", "one.adr"}, "--labels wants an address file"},
      {{"--labels", "--last", "one.adr", "out.pdf"}, "\"--last\" is not an option"},
      {{"--calibrate"}, "--calibrate wants an output file"},
      {{"--calibrate", "5160", "cal.txt"}, "the output must be a PDF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.errors.find(c.error), std::string::npos) << r.errors;
    EXPECT_EQ(r.errors.substr(0, 12), "parceltron: ");
    // The usage follows, but where the sheet of the settings was needed.
    EXPECT_EQ(r.errors.find("\nUsage: parceltron --labels") != std::string::npos,
              c.args.size() != 5 || c.args[2] != "31")
        << r.errors;
    EXPECT_FALSE(fs::exists(dir / "OUT.PDF"));
  }
}

// Of the words alike, the one nearest the top (the top ruler's, the
// crosshair A above the instruction) or the bottom (the crosshair B).
std::map<std::string, Word> Topmost(const std::vector<Word>& words) {
  std::map<std::string, Word> found;
  for (const Word& w : words)
    if (auto [it, added] = found.emplace(w.text, w); !added && w.yMin < it->second.yMin)
      it->second = w;
  return found;
}
std::map<std::string, Word> Lowest(const std::vector<Word>& words) {
  std::map<std::string, Word> found;
  for (const Word& w : words)
    if (auto [it, added] = found.emplace(w.text, w); !added && w.yMax > it->second.yMax)
      it->second = w;
  return found;
}

TEST_F(LabelsFromTheShell, TheCalibrationPageHasItsRulersAndCrosshairsWhereTheySay) {
  for (const char* part : {"", "5160"}) {
    SCOPED_TRACE(part);
    fs::remove(dir / "CAL.PDF");
    std::vector<std::string> args = {"--calibrate"};
    if (*part != '\0') args.push_back(part);
    args.push_back("cal.pdf");
    // Offset and scale do not move the page they are measured with.
    Settings("offset = 3mm 4mm\nscale = 101");
    ASSERT_EQ(Run(args).exitCode, 0);
    const std::map<std::string, Word> found = Topmost(Words(dir / "CAL.PDF"));
    const std::map<std::string, Word> lowest = Lowest(Words(dir / "CAL.PDF"));
    for (int inch = 1; inch <= 7; ++inch) {
      const Word& w = found.at(std::to_string(inch) + "in");  // the top ruler's first
      EXPECT_NEAR(w.xMin, inch * 72 + 2, 0.5) << inch;
      EXPECT_LT(w.yMax, 0.35 * 72) << inch;
    }
    for (int mm : {20, 50, 100, 150, 200}) {
      const Word& w = found.at(std::to_string(mm) + "mm");
      EXPECT_NEAR(w.xMin, mm * 72 / 25.4 + 2, 0.5) << mm;
    }
    EXPECT_NEAR(found.at("A").xMin, 72 + 0.12 * 72, 0.5);
    EXPECT_NEAR(found.at("A").yMax, 72 - 0.12 * 72, 4);
    EXPECT_NEAR(lowest.at("B").xMin, 7 * 72 + 0.12 * 72, 0.5);
    EXPECT_NEAR(lowest.at("B").yMax, 10 * 72 - 0.12 * 72, 4);
    EXPECT_NE(found.find("CALIBRATION:"), found.end());
  }
  // Paper shorter than 11 inches (Executive, 10.5) has B an inch higher.
  fs::remove(dir / "CAL.PDF");
  ASSERT_EQ(Run({"--calibrate", "cal.pdf"}, {"PAPERSIZE=executive"}).exitCode, 0);
  EXPECT_NEAR(Lowest(Words(dir / "CAL.PDF")).at("B").yMax, 9 * 72 - 0.12 * 72, 4);
}

// Each PDF asks not to be scaled, in an update after cairo's end that
// poppler reads as the document's last word.
TEST_F(LabelsFromTheShell, EveryPdfAsksViewersAndPrintersNotToScale) {
  WriteAll(dir / "MAIL.TEM", mailer_pages::kTem);
  WriteAll(dir / "ONE.ADR", Records(1));
  ASSERT_EQ(Run({"mail.tem", "one.adr", "m.pdf"}).exitCode, 0);
  ASSERT_EQ(Run({"--labels", "one.adr", "l.pdf"}).exitCode, 0);
  ASSERT_EQ(Run({"--calibrate", "c.pdf"}).exitCode, 0);
  for (const char* name : {"M.PDF", "L.PDF", "C.PDF"}) {
    SCOPED_TRACE(name);
    const std::string pdf = ReadAll(dir / name);
    const size_t update = pdf.rfind("/ViewerPreferences << /PrintScaling /None >>");
    ASSERT_NE(update, std::string::npos);
    EXPECT_GT(update, pdf.find("%%EOF"));  // after cairo's own end
    const size_t startxref = pdf.rfind("startxref\n");
    const size_t xref = std::strtoull(pdf.c_str() + startxref + 10, nullptr, 10);
    EXPECT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    EXPECT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
    const std::string info = Capture("pdfinfo '" + (dir / name).string() + "' 2>&1");
    const size_t version = info.find("PDF version:");
    ASSERT_NE(version, std::string::npos) << info;
    EXPECT_EQ(info.substr(info.find_first_not_of(' ', version + 12), 4), "1.6\n") << info;
    EXPECT_EQ(info.find("rror"), std::string::npos) << info;
  }
}

TEST_F(LabelsFromTheShell, PaperThatCutsTheTemplatePageOffIsNamedAndTheRunSucceeds) {
  WriteAll(dir / "MAIL.TEM", mailer_pages::kTem);
  WriteAll(dir / "ONE.ADR", Records(1));
  const struct {
    std::vector<std::string> env;
    const char* error;
    const char* row;
  } cases[] = {
      {{"PAPERSIZE=a5"},
       "parceltron: A5.PDF: the A5 paper cuts off 24 columns and 10 lines of every page\n",
       "PARCELTRON 1.1 - THE A5 PAPER CUTS OFF 24 COLUMNS AND 10 LINES OF EVERY PAGE\r\n"},
      {{"PAPERSIZE=DL"},
       "parceltron: DL.PDF: the DL paper cuts off 39 columns and 8 lines of every page\n",
       "PARCELTRON 1.1 - THE DL PAPER CUTS OFF 39 COLUMNS AND 8 LINES OF EVERY PAGE\r\n"},
      {{"PAPERSIZE=letter", "PARCELTRON_PDF_OFFSET=0.75,0.0"},
       "parceltron: LETTER.PDF: the LETTER paper cuts off 4 columns and 0 lines of every page\n",
       "PARCELTRON 1.1 - THE LETTER PAPER CUTS OFF 4 COLUMNS AND 0 LINES OF EVERY PAGE\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const std::string name =
        std::string(c.error).substr(12, std::string(c.error).find(':', 12) - 12);
    const RunResult r = Run({"mail.tem", "one.adr", name}, c.env);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.errors, c.error);
    EXPECT_NE(r.output.find(std::string(c.row) + "PARCELTRON 1.1 - OPERATION SUCCESSFUL"),
              std::string::npos)
        << r.output;
    EXPECT_TRUE(fs::exists(dir / name));
  }
  // Letter and A4 hold the page; a label sheet is always on its own paper.
  EXPECT_EQ(Run({"mail.tem", "one.adr", "a4.pdf"}, {"PAPERSIZE=a4"}).errors, "");
  EXPECT_EQ(Run({"--labels", "one.adr", "l.pdf"}, {"PAPERSIZE=a5"}).errors, "");
}

}  // namespace
}  // namespace pt
