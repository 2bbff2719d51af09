// Address labels measured against gLabels, in one run:
//  1. The built program putting 30,000 selected records onto Avery 5160
//     sheets (1,000 pages), against Debian's glabels-3-batch merging the
//     same five address lines from a CSV file onto the same sheet (under
//     xvfb-run when there is no display and it is installed).
//  2. The peak memory (maximum resident set) of label runs of 3,000 and
//     30,000 records: it must stay flat as the sheets grow tenfold.
// Usage: labels_bench [pairs, default 1] [directory for the files, default /tmp]
//                     [records, default 30000]
// glabels-3-batch takes time and memory that grow far faster than the
// records: on the machine of the note, 2.6 s and 0.26 GB for 3,000, 101 s and
// 2.5 GB for 10,000, and unfinished after 53 minutes and 17 GB for 30,000.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "command_runs.h"

namespace {

namespace fs = std::filesystem;
using pt::Clock;
using pt::Median;

struct Address {
  std::string lines[5];
};

Address AddressOf(int i) {
  const std::string n = std::to_string(i);
  return {{"MS JANE DOE", "ACME SOFTWARE " + n, "SUITE " + n, n + " MAIN STREET",
           "SPRINGFIELD  NY " + std::to_string(10000 + i % 89999) + " USA"}};
}

// The record lines whose address blocks are those lines, one selected
// record each, with a blank line after each.
std::string AddressFile(int records) {
  std::string file;
  for (int i = 0; i < records; ++i) {
    const std::string n = std::to_string(i);
    file += "* C1 C2 C3 " + std::to_string(10000 + i % 89999) + " NY SPRINGFIELD " + n +
            "_MAIN_STREET SUITE_" + n + " JANE_DOE ~ ACME_SOFTWARE_" + n + " MS C13 C14\r\n\r\n";
  }
  return file;
}

std::string CsvFile(int records) {
  std::string file = "l1,l2,l3,l4,l5\n";
  for (int i = 0; i < records; ++i) {
    const Address a = AddressOf(i);
    file += a.lines[0] + "," + a.lines[1] + "," + a.lines[2] + "," + a.lines[3] + "," + a.lines[4] +
            "\n";
  }
  return file;
}

// The same sheet as gLabels' own template of it, the five lines top left
// inside the margin in the same font and size.
std::string GlabelsDocument(double fontSize) {
  return R"(<?xml version="1.0"?>
<Glabels-document xmlns="http://glabels.org/xmlns/3.0/">
  <Template brand="Avery" part="5160" size="US-Letter" description="Address Labels">
    <Meta category="label"/>
    <Label-rectangle id="0" width="2.625in" height="1in" round="0.0625in" x_waste="0in" y_waste="0in">
      <Markup-margin size="0.0625in"/>
      <Layout nx="3" ny="10" x0="0.15625in" y0="0.5in" dx="2.78125in" dy="1in"/>
    </Label-rectangle>
  </Template>
  <Objects id="0" rotate="False">
    <Object-text x="0.0625in" y="0.0625in" w="2.5in" h="0.875in" justify="Left" valign="Top"
        auto_shrink="False" a0="1" a1="0" a2="0" a3="1" a4="0" a5="0">
      <Span font_family="DejaVu Sans Mono" font_size=")" +
         std::to_string(fontSize) +
         R"(" font_weight="Regular" font_italic="False" color="0x000000ff" line_spacing="1.2"><Field name="l1"/><NL/><Field name="l2"/><NL/><Field name="l3"/><NL/><Field name="l4"/><NL/><Field name="l5"/></Span>
    </Object-text>
  </Objects>
  <Merge type="Text/Comma/Line1Keys" src="ADDRESSES.CSV"/>
</Glabels-document>
)";
}

bool Installed(const char* tool) {
  return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  const fs::path parent = argc > 2 ? argv[2] : "/tmp";
  if (!Installed("glabels-3-batch")) {
    std::fprintf(stderr,
                 "labels_bench: glabels-3-batch is not installed (apt-get install glabels)\n");
    return 2;
  }
  std::string pattern = (parent / "pt_labels_bench_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 2;
  }
  const fs::path dir = pattern;
  const int kRecords = argc > 3 ? std::max(10, std::atoi(argv[3])) : 30000;
  const int kSmall = kRecords / 10;
  std::ofstream(dir / "LIST.ADR", std::ios::binary) << AddressFile(kRecords);
  std::ofstream(dir / "SMALL.ADR", std::ios::binary) << AddressFile(kSmall);
  std::ofstream(dir / "ADDRESSES.CSV", std::ios::binary) << CsvFile(kRecords);
  // The size the program sets 5160's labels in: 41 characters in 2.5 in.
  std::ofstream(dir / "LABELS.GLABELS", std::ios::binary) << GlabelsDocument(7.29);
  const std::string program = PT_PROGRAM;
  setenv("PAPERSIZE", "letter", 1);
  unsetenv("PARCELTRON_PDF_OFFSET");
  // Neither the user's settings nor the sheets they remember.
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);

  const std::string labelsRun = "echo | '" + program + "' --labels --first 1 5160 LIST.ADR OUT.PDF";
  const bool display = std::getenv("DISPLAY") != nullptr || !Installed("xvfb-run");
  const std::string glabelsRun =
      std::string(display ? "" : "xvfb-run -a ") + "glabels-3-batch -o BASE.PDF LABELS.GLABELS";
  std::vector<double> ours, theirs, ratios;
  pt::CommandOutcome large;
  for (int pair = 0; pair < pairs; ++pair) {
    fs::remove(dir / "OUT.PDF");
    large = pt::TimeCommand(labelsRun, dir);
    fs::remove(dir / "BASE.PDF");
    const pt::CommandOutcome b = pt::TimeCommand(glabelsRun, dir);
    ours.push_back(large.seconds);
    theirs.push_back(b.seconds);
    ratios.push_back(b.seconds / large.seconds);
  }
  const long pages = pt::PdfPageCount(dir / "OUT.PDF"),
             basePages = pt::PdfPageCount(dir / "BASE.PDF");
  std::printf(
      "%d records on Avery 5160, median of %d pair(s): parceltron --labels %.2f s (%ld "
      "pages); glabels-3-batch %.2f s (%ld pages)\n",
      kRecords, pairs, Median(ours), pages, Median(theirs), basePages);
  std::printf("ratio glabels-3-batch / parceltron: %.1f (above 1: parceltron is faster)\n",
              Median(ratios));

  fs::remove(dir / "SMALL.PDF");
  const pt::CommandOutcome small =
      pt::TimeCommand("echo | '" + program + "' --labels --first 1 5160 SMALL.ADR SMALL.PDF", dir);
  std::printf(
      "peak memory of a label run: %ld KB at %d records, %ld KB at %d records: ratio %.2f "
      "(target 1.00: flat)\n",
      small.peakKilobytes, kSmall, large.peakKilobytes, kRecords,
      static_cast<double>(large.peakKilobytes) / static_cast<double>(small.peakKilobytes));
  fs::remove_all(dir);
  return 0;
}
