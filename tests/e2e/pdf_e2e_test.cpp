// Mailers as a PDF from the shell, checked with poppler's tools: the pages,
// the paper, the font, where every word stands, and the refusals. Each
// page's words are put back on the printer's grid (10 columns, 6 lines an
// inch from the origin) and compared with the text output's page, so a
// word a column or a line off shows.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "mailer/mailer_pages.h"
#include "platform/code_page_437.h"
#include "support/command_output.h"
#include "support/eventually.h"
#include "support/host_files.h"
#include "support/run_binary.h"

namespace pt {
namespace {

namespace fs = std::filesystem;
using namespace mailer_pages;

// In points, 72 to the inch: the origin is a quarter inch from the left and top edges, 7.2 is a
// tenth of an inch and 12 a sixth.
constexpr double kOrigin = 18, kColumn = 7.2, kLine = 12;
constexpr double kLetterWidth = 612, kLetterHeight = 792;

// Code page 437 characters in a line of pages 1, 2 and 5: borders, accents.
std::string TemplateWithDrawing() {
  // A template line is 79 characters plus CR LF, 81 bytes, so 81 * 2 + 40 is column 40 of a page's
  // third line, counted from 0. Exactly 13 bytes replace 13, which keeps every later line and page
  // where it was.
  std::string t = Template();
  for (int page : {1, 2, 5})
    t.replace(kPageBytes * (page - 1) + 81 * 2 + 40, 13,
              "\xC9\xCD\xCD\xBB \x82\x81\x9A \xB0\xB1\xB2\xDB");
  return t;
}

const std::string kAddresses =
    "* " + kLongRecord + "\r\n- " + kShortRecord + "\r\n~ " + kLongRecord + "\r\n";

using Grid = std::vector<std::u32string>;  // one page: its rows

// The grid grows on demand and gaps become spaces: a character at row 2, column 5 of an empty grid
// makes three rows, the last with five spaces before it. Negative cells are dropped, since an
// offset can move text off the top or left edge.
void Put(Grid& g, int row, int column, char32_t c) {
  if (row < 0 || column < 0) return;
  if (static_cast<int>(g.size()) <= row) g.resize(row + 1);
  std::u32string& r = g[row];
  if (static_cast<int>(r.size()) <= column) r.resize(column + 1, U' ');
  r[column] = c;
}

// pdftotext reports words and not blanks, so trailing spaces and empty last rows are removed from
// both sides before they are compared.
void Trim(Grid& g) {
  for (std::u32string& r : g)
    while (!r.empty() && r.back() == U' ') r.pop_back();
  while (!g.empty() && g.back().empty()) g.pop_back();
}

// The cells that lie wholly on the paper.
struct Paper {
  double width = kLetterWidth, height = kLetterHeight;
  double left = kOrigin, top = kOrigin;  // the origin, the offset included
  // On Letter with the default origin, column 81 ends at 18 + 82 * 7.2 = 608.4 and shows, while
  // column 82 would end at 615.6, beyond 612. Row 63 ends at 786 and shows, row 64 would end at
  // 798. That leaves 82 columns and 64 rows.
  bool Shows(int row, int column) const {
    const double x = left + column * kColumn, y = top + row * kLine;
    return x >= 0 && x + kColumn <= width && y >= 0 && y + kLine <= height;
  }
};

// The text output's pages as the paper shows them: lines broken at CR LF
// (or a CR or an LF alone), controls as spaces.
std::vector<Grid> TextPages(const std::string& output, const Paper& paper) {
  std::vector<Grid> pages;
  for (size_t at = 1; at < output.size(); at += kPageBytes) {
    const std::string page = output.substr(at, kPageBytes);
    Grid g;
    int row = 0, column = 0;
    for (size_t i = 0; i < page.size(); ++i) {
      const auto c = static_cast<unsigned char>(page[i]);
      // A carriage return alone takes the printer back to column 1.
      if (c == '\r' && !(i + 1 < page.size() && page[i + 1] == '\n')) {
        column = 0;
        continue;
      }
      if (c == '\r' || c == '\n') {
        if (c == '\r') ++i;
        ++row;
        column = 0;
        continue;
      }
      if (c > ' ' && c != 0xFF && paper.Shows(row, column)) Put(g, row, column, Cp437Glyph(c));
      ++column;
    }
    Trim(g);
    pages.push_back(g);
  }
  return pages;
}

double Attribute(const std::string& tag, const std::string& name) {
  const size_t at = tag.find(name + "=\"");
  // The 2 skips the equals sign and the opening quote, and atof stops at the closing one. A
  // missing attribute gives NAN rather than a believable 0.
  return at == std::string::npos ? NAN : std::atof(tag.c_str() + at + name.size() + 2);
}

std::u32string Decode(std::string s) {
  // "&amp;" has to come last: "&amp;lt;" stands for the text "&lt;", and replacing it earlier
  // would let the "&lt;" step turn it into "<".
  for (auto [entity, c] :
       {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}})
    for (size_t at; (at = s.find(entity)) != std::string::npos;)
      s.replace(at, std::strlen(entity), c);
  std::u32string out;
  for (std::string_view rest = s; !rest.empty();) {
    char32_t cp = 0;
    const int n = DecodeUtf8(rest, cp);
    // Without this stop, bytes that do not decode would leave the rest unchanged and the loop
    // would never end.
    if (n <= 0) break;
    out += cp;
    rest.remove_prefix(static_cast<size_t>(n));
  }
  return out;
}

// Every word of the PDF put where the grid has it.
std::vector<Grid> PdfPages(const fs::path& pdf, const Paper& paper) {
  // With -bbox, pdftotext writes a page element for each page and a word element for each word,
  // with its box in points from the top left corner.
  const std::string html = Capture("pdftotext -bbox '" + pdf.string() + "' - 2>/dev/null");
  std::vector<Grid> pages;
  for (size_t at = 0; (at = html.find('<', at)) != std::string::npos; ++at) {
    if (html.compare(at, 6, "<page ") == 0) pages.emplace_back();
    if (html.compare(at, 6, "<word ") != 0 || pages.empty()) continue;
    const size_t close = html.find('>', at), end = html.find("</word>", close);
    const std::string tag = html.substr(at, close - at);
    // The row comes from the middle of the box, because its top and bottom depend on the font. A
    // box from 31 to 41 has its middle at 36, and (36 - 18) / 12 = 1.5 gives row 1. floor keeps a
    // word just above the origin in row -1, where a plain cast would move it to row 0.
    const double middle = (Attribute(tag, "yMin") + Attribute(tag, "yMax")) / 2;
    const int row = static_cast<int>(std::floor((middle - paper.top) / kLine));
    // The left edge should lie on a column line, so rounding only takes up small errors: 25.2
    // gives (25.2 - 18) / 7.2 = 1.
    int column = static_cast<int>(std::lround((Attribute(tag, "xMin") - paper.left) / kColumn));
    for (char32_t c : Decode(html.substr(close + 1, end - close - 1))) {
      // Tested for each character, so a word that runs over the edge is cut at the same column as
      // in TextPages.
      if (paper.Shows(row, column)) Put(pages.back(), row, column, c);
      ++column;
    }
  }
  for (Grid& g : pages) Trim(g);
  return pages;
}

std::string Utf8(const std::u32string& s) {
  std::string out;
  for (char32_t c : s) AppendUtf8(out, c);
  return out;
}

class PdfFromTheShell : public ::testing::Test {
 protected:
  PdfFromTheShell() {
    char pattern[] = "/tmp/pt_pdf_XXXXXX";
    dir = mkdtemp(pattern);
    WriteAll(dir / "MAIL.TEM", TemplateWithDrawing());
    WriteAll(dir / "LIST.ADR", kAddresses);
    // The paper of this machine is no business of the tests: Letter unless
    // a test says otherwise.
    unsetenv("PAPERSIZE");
    // This file is never created, so libpaper finds no configured size in it.
    setenv("PAPERCONF", (dir / "no-papersize").c_str(), 1);
    unsetenv("PARCELTRON_PDF_OFFSET");
  }
  ~PdfFromTheShell() override { fs::remove_all(dir); }

  RunResult Run(const std::string& output, const std::vector<std::string>& env = {}) {
    return RunProgramBinary({"mail.tem", "list.adr", output}, " ", dir.string(), env);
  }

  // The PDF's pages against the text output's, word for word in place.
  void ExpectSamePages(const Paper& paper, const std::vector<std::string>& env = {}) {
    // The text run is the reference and gets none of the settings in env, which concern only the
    // PDF. A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(Run("OUT.TXT").exitCode, 0);
    ASSERT_EQ(Run("OUT.PDF", env).exitCode, 0);
    const std::vector<Grid> want = TextPages(ReadAll(dir / "OUT.TXT"), paper);
    const std::vector<Grid> got = PdfPages(dir / "OUT.PDF", paper);
    ASSERT_EQ(got.size(), want.size());
    // Two empty results would otherwise agree and pass.
    ASSERT_FALSE(want.empty());
    for (size_t n = 0; n < want.size(); ++n) {
      ASSERT_EQ(got[n].size(), want[n].size()) << "page " << n + 1;
      for (size_t r = 0; r < want[n].size(); ++r)
        ASSERT_EQ(Utf8(got[n][r]), Utf8(want[n][r])) << "page " << n + 1 << " line " << r + 1;
    }
    // The program refuses to overwrite, so both outputs must go before the next run in the same
    // directory.
    fs::remove(dir / "OUT.TXT");
    fs::remove(dir / "OUT.PDF");
  }

  fs::path dir;
};

TEST_F(PdfFromTheShell, EachTemplatePageIsAPageWithItsWordsWhereThePrinterPutsThem) {
  ExpectSamePages(Paper{});
  // ExpectSamePages has removed its PDF, so another is made for the tools. Its 7 pages are 2 + 1 +
  // 2 for the records, a jacket page and a label page.
  ASSERT_EQ(Run("OUT.PDF").exitCode, 0);
  const std::string info = Capture("pdfinfo '" + (dir / "OUT.PDF").string() + "'");
  EXPECT_NE(info.find("Pages:           7\n"), std::string::npos) << info;
  // One font, embedded as subsets (cairo keeps Latin and the rest apart),
  // with its characters' Unicode forms.
  const std::string fonts = Capture("pdffonts '" + (dir / "OUT.PDF").string() + "'");
  // Gathers the lines below the dashed rule of pdffonts' table, one for each embedded subset.
  std::vector<std::string> rows;
  for (size_t at = fonts.find("---");
       (at = fonts.find('\n', at)) != std::string::npos && at + 1 < fonts.size();)
    rows.push_back(fonts.substr(at + 1, fonts.find('\n', at + 1) - at - 1)), ++at;
  ASSERT_FALSE(rows.empty()) << fonts;
  // A subset's name is six letters, a plus sign and the font's name. Cutting at 6 drops the
  // letters, which differ between subsets, and keeps the plus sign on both sides of the later
  // comparison.
  const std::string name = rows[0].substr(6, rows[0].find(' ') - 6);
  EXPECT_NE(name.find("Mono"), std::string::npos) << fonts;
  for (const std::string& font : rows) {
    EXPECT_EQ(font[6], '+') << fonts;
    EXPECT_EQ(font.substr(6, font.find(' ') - 6), name) << fonts;
    // These are the columns for embedded, subset and Unicode map.
    EXPECT_NE(font.find("yes yes yes"), std::string::npos) << fonts;
  }
}

TEST_F(PdfFromTheShell, ThePaperIsTheSystemsSettingAndLetterWithoutOne) {
  WriteAll(dir / "papersize-a4", "a4\n");
  const std::string a4File = "PAPERCONF=" + (dir / "papersize-a4").string();
  // The cases also fix the precedence: PAPERSIZE wins over the file named by PAPERCONF, and an
  // empty PAPERSIZE counts as not set.
  const struct {
    std::vector<std::string> env;
    const char* size;
  } cases[] = {
      {{}, "612 x 792 pts (letter)"},
      {{"PAPERSIZE="}, "612 x 792 pts (letter)"},
      {{"PAPERSIZE=", a4File}, "595.276 x 841.89 pts (A4)"},
      {{"PAPERSIZE=A4"}, "595.276 x 841.89 pts (A4)"},
      {{a4File}, "595.276 x 841.89 pts (A4)"},
      {{a4File, "PAPERSIZE=letter"}, "612 x 792 pts (letter)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    fs::remove(dir / "OUT.PDF");
    ASSERT_EQ(Run("OUT.PDF", c.env).exitCode, 0);
    EXPECT_NE(Capture("pdfinfo '" + (dir / "OUT.PDF").string() + "'").find(c.size),
              std::string::npos);
  }
  // The words stand where they do on Letter.
  fs::remove(dir / "OUT.PDF");
  // A4 is narrower but taller: 80 columns and 68 rows lie wholly on it.
  ExpectSamePages(Paper{595.276, 841.89}, {"PAPERSIZE=a4"});
}

TEST_F(PdfFromTheShell, TheOffsetMovesEveryPagesOrigin) {
  // Inches times 72: 0.5 moves the origin 36 points to the right, and -0.25 moves it 18 points up,
  // to the very top edge.
  ExpectSamePages(Paper{kLetterWidth, kLetterHeight, kOrigin + 36, kOrigin - 18},
                  {"PARCELTRON_PDF_OFFSET=0.5,-0.25"});
  // German writes decimals with a comma, which separates the two numbers here, so the setting has
  // to be read with a point whatever the locale.
  ExpectSamePages(Paper{kLetterWidth, kLetterHeight, kOrigin - 3.6, kOrigin + 7.2},
                  {"PARCELTRON_PDF_OFFSET=-0.05,0.1", "LC_ALL=de_DE.UTF-8"});
}

// Templates the layout does not hold: each template page is still one page,
// nothing acts on a control, and what lies beyond the paper is cut off.
TEST_F(PdfFromTheShell, BadTemplatesStillGiveOnePagePerTemplatePage) {
  const std::string tem = Template();
  std::string controls = tem;
  controls.replace(81 * 3, 19,
                   "AB\x07"
                   "CD\x0C"
                   "EF\x1B[2J\x00GH\x09IJ\x1A",
                   19);
  std::string longLine = tem;
  longLine.insert(81 * 4, std::string(200, 'W'));  // shifts every byte after it
  std::string shortLines;
  for (int i = 0; i < 11000; ++i) shortLines += std::to_string(i % 10) + "\r\n";
  std::string short78;
  for (int line = 0; line < 450; ++line) short78 += "L" + std::string(77, 'a' + line % 26) + "\r\n";
  std::string loneEnds = tem;
  for (size_t at = 81 * 10 + 79; at < 81 * 20; at += 81) loneEnds[at] = ' ';  // LF alone
  // A CR alone in line 6: what follows is set from column 1 of the same line.
  std::string loneCr = tem;
  loneCr.replace(81 * 5, 20, "ABC     \r     DEF   ");
  const struct {
    const char* name;
    std::string tem;
  } cases[] = {
      {"control bytes in a line", controls},
      {"a line of 279 characters", longLine},
      {"pages of hundreds of short lines", shortLines},
      {"lines of 78 characters", short78},
      {"lines that end in a line feed alone", loneEnds},
      {"a carriage return alone inside a line", loneCr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(dir / "MAIL.TEM", c.tem);
    ExpectSamePages(Paper{});
  }
}

TEST_F(PdfFromTheShell, ABadSettingOrNoFontIsRefusedAndNothingIsWritten) {
  WriteAll(dir / "fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
  const struct {
    std::string env;
    std::string line;
  } cases[] = {
      {"PARCELTRON_PDF_OFFSET=0,1;0,2",
       "parceltron: PARCELTRON_PDF_OFFSET: \"0,1;0,2\": is not two numbers of inches, across "
       "and down, such as \"0.1,-0.05\" (code 10)\n"},
      {"PARCELTRON_PDF_OFFSET=12.0,0",
       "parceltron: PARCELTRON_PDF_OFFSET: \"12.0,0\": puts the first column's left edge or the "
       "first line's top outside the paper or more than 10 inches in (code 10)\n"},
      {"PAPERSIZE=napkin",
       "parceltron: PAPERSIZE: \"napkin\": is not a paper size libpaper knows (such as letter "
       "or a4) (code 10)\n"},
      // libpaper would take no name with a "/" and use Letter without a word.
      {"PAPERSIZE=letter/",
       "parceltron: PAPERSIZE: \"letter/\": is not a paper size libpaper knows (such as letter "
       "or a4) (code 10)\n"},
      // Read by libpaper, /dev/zero crashes it and a FIFO blocks it for good;
      // fontconfig spins on /dev/zero and grows past a gigabyte.
      {"PAPERCONF=/dev/zero",
       "parceltron: PAPERCONF: \"/dev/zero\": is a character device, not a regular file "
       "(code 10)\n"},
      {"PAPERCONF=" + (dir / "fifo").string(), "parceltron: PAPERCONF: \"" +
                                                   (dir / "fifo").string() +
                                                   "\": is a FIFO, not a regular file (code 10)\n"},
      {"FONTCONFIG_FILE=/dev/zero",
       "parceltron: FONTCONFIG_FILE: \"/dev/zero\": is a character device, not a regular file "
       "(code 10)\n"},
      {"FONTCONFIG_FILE=" + (dir / "fonts.conf").string(),
       "parceltron: OUT.PDF: no monospace font found by fontconfig (fonts-dejavu-core has one) "
       "(code 2)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.env);
    const RunResult r = Run("out.pdf", {c.env});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errors, c.line);
    EXPECT_NE(r.output.find("PARCELTRON 1.1 - "), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "out.pdf"));
    EXPECT_FALSE(fs::exists(dir / "OUT.PDF"));
  }
}

TEST_F(PdfFromTheShell, ARunStoppedByASignalLeavesNoPdf) {
  std::string many;
  for (int i = 0; i < 4000; ++i) many += kAddresses;
  WriteAll(dir / "LIST.ADR", many);
  int keys[2];
  ASSERT_EQ(pipe(keys), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(keys[0], 0);
    close(keys[1]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, 1);
    if (chdir(dir.c_str()) != 0) _exit(126);
    const std::string path = ProgramPath();
    execl(path.c_str(), path.c_str(), "mail.tem", "list.adr", "out.pdf", nullptr);
    _exit(127);
  }
  close(keys[0]);
  // Stopped as soon as the PDF has been begun (under a hidden name of its
  // own until it is whole), long before its end.
  const auto hidden = [&] {
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().starts_with(".OUT.PDF.")) return true;
    return false;
  };
  const bool begun = Eventually(hidden, std::chrono::seconds(10));
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  close(keys[1]);
  ASSERT_TRUE(begun);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_FALSE(fs::exists(dir / "OUT.PDF"));
  EXPECT_FALSE(hidden());
}

TEST_F(PdfFromTheShell, AFolderThatCannotBeWrittenGetsNoPdf) {
  fs::create_directory(dir / "ro");
  GiveToRunner(dir.string());
  fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
  const RunResult r = RunProgramBinary({"mail.tem", "list.adr", "ro/out.pdf"}, " ", dir.string(),
                                       {}, Runner::UnprivilegedUser);
  fs::permissions(dir / "ro", fs::perms::owner_all);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.errors.find("(code 5)"), std::string::npos) << r.errors;
  EXPECT_TRUE(fs::is_empty(dir / "ro"));
}

}  // namespace
}  // namespace pt
