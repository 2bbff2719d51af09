// Mailers as a PDF measured against the common text-to-PDF route, in one run:
//  1. The built program writing 10,000 selected records of mixed markers into
//     a PDF, against the same run into a text file followed by
//     `enscript -f Courier10 -o - | ps2pdf - -` (the baseline); the PDF's
//     size per page beside the baseline's.
//  2. The peak memory (maximum resident set) of PDF runs of 1,000 and 10,000
//     records: it must stay flat as the pages grow tenfold.
//  3. The same 10,000 records into a PDF with an Intelligent Mail barcode on
//     every US piece (two thirds of them), against the run without.
// Usage: pdf_bench [pairs, default 1] [directory for the files, default /tmp]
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

// 406 lines of 79 characters; a box of code page 437 borders on each page.
std::string SampleTemplate() {
  std::string t;
  for (int line = 0; line < 406; ++line) {
    std::string text = "TEMPLATE LINE " + std::to_string(line + 1) + " ";
    if (line % 58 == 3) text += "\xC9" + std::string(30, '\xCD') + "\xBB";
    if (line % 58 == 4)
      text +=
          "\xBA caf\x82 \x81"
          "ber \x9A \xB0\xB1\xB2\xDB" +
          std::string(15, ' ') + "\xBA";
    if (line % 58 == 5) text += "\xC8" + std::string(30, '\xCD') + "\xBC";
    text.resize(79, '.');
    t += text + "\r\n";
  }
  return t;
}

// Record lines with a blank line after each; markers cycle through every kind.
std::string AddressFile(int records) {
  static const char kMarkers[] = {'*', '-', '+', '|', '~', 'A'};
  std::string file;
  for (int i = 0; i < records; ++i) {
    const std::string n = std::to_string(i);
    file += std::string(1, kMarkers[i % 6]) + " C1 C2 C3 " + std::to_string(10000 + i % 89999) +
            (i % 3 ? " NY" : " ON") + " SPRINGFIELD_" + n + " " + n + "_MAIN_STREET SUITE_" + n +
            (i % 4 ? " JANE_DOE" : " ~") + " ~ ACME_SOFTWARE_" + n + " DR C13 C14\r\n\r\n";
  }
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
  const fs::path parent = argc > 2 ? argv[2] : "/tmp";
  std::string pattern = (parent / "pt_pdf_bench_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 2;
  }
  const fs::path dir = pattern;
  std::ofstream(dir / "MAIL.TEM", std::ios::binary) << SampleTemplate();
  std::ofstream(dir / "LIST.ADR", std::ios::binary) << AddressFile(10000);
  std::ofstream(dir / "SMALL.ADR", std::ios::binary) << AddressFile(1000);
  const std::string program = PT_PROGRAM;
  // The paper is Letter for both routes, whatever this machine's setting,
  // and no settings but the bench's own.
  setenv("PAPERSIZE", "letter", 1);
  unsetenv("PARCELTRON_PDF_OFFSET");
  fs::create_directories(dir / "config" / "parceltron");
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);

  const std::string pdfRun = "'" + program + "' MAIL.TEM LIST.ADR OUT.PDF";
  const std::string baselineRun = "'" + program +
                                  "' MAIL.TEM LIST.ADR OUT.TXT && enscript -q -f Courier10 -o - "
                                  "OUT.TXT | ps2pdf - BASE.PDF";
  std::vector<double> pdf, baseline, ratios;
  pt::CommandOutcome large;
  for (int pair = 0; pair < pairs; ++pair) {
    fs::remove(dir / "OUT.PDF");
    large = pt::TimeCommand(pdfRun, dir);
    fs::remove(dir / "OUT.TXT");
    fs::remove(dir / "BASE.PDF");
    const pt::CommandOutcome b = pt::TimeCommand(baselineRun, dir);
    pdf.push_back(large.seconds);
    baseline.push_back(b.seconds);
    ratios.push_back(b.seconds / large.seconds);
  }
  const long pages = pt::PdfPageCount(dir / "OUT.PDF"),
             basePages = pt::PdfPageCount(dir / "BASE.PDF");
  const auto bytes = static_cast<double>(fs::file_size(dir / "OUT.PDF"));
  const auto baseBytes = static_cast<double>(fs::file_size(dir / "BASE.PDF"));
  std::printf(
      "10,000 records, median of %d pair(s): PDF %.2f s (%ld pages); text file, then "
      "enscript | ps2pdf %.2f s (%ld pages)\n",
      pairs, Median(pdf), pages, Median(baseline), basePages);
  std::printf("ratio baseline / PDF: %.1f (above 1: the PDF is faster)\n", Median(ratios));
  std::printf("bytes per page: PDF %.0f, baseline %.0f\n", bytes / static_cast<double>(pages),
              baseBytes / static_cast<double>(basePages));

  fs::remove(dir / "SMALL.PDF");
  const pt::CommandOutcome small =
      pt::TimeCommand("'" + program + "' MAIL.TEM SMALL.ADR SMALL.PDF", dir);
  std::printf(
      "peak memory of a PDF run: %ld KB at %ld pages, %ld KB at %ld pages: ratio %.2f "
      "(target 1.00: flat)\n",
      small.peakKilobytes, pt::PdfPageCount(dir / "SMALL.PDF"), large.peakKilobytes, pages,
      static_cast<double>(large.peakKilobytes) / static_cast<double>(small.peakKilobytes));

  // Barcodes: the settings file with a mailer ID for the one run, none for
  // the other; serials run on from run to run.
  const fs::path settings = dir / "config" / "parceltron" / "settings";
  std::vector<double> withBars, withoutBars, barRatios;
  for (int pair = 0; pair < pairs; ++pair) {
    std::ofstream(settings) << "imb-mailer-id = 567094\nimb-service-type = 270\n";
    fs::remove(dir / "OUT.PDF");
    const pt::CommandOutcome bars = pt::TimeCommand(pdfRun, dir);
    fs::remove(settings);
    fs::remove(dir / "OUT.PDF");
    const pt::CommandOutcome plain = pt::TimeCommand(pdfRun, dir);
    withBars.push_back(bars.seconds);
    withoutBars.push_back(plain.seconds);
    barRatios.push_back(bars.seconds / plain.seconds);
  }
  std::printf(
      "10,000 records into a PDF, median of %d pair(s): with barcodes %.2f s, without %.2f s: "
      "ratio %.2f (target at most 1.2)\n",
      pairs, Median(withBars), Median(withoutBars), Median(barRatios));
  fs::remove_all(dir);
  return 0;
}
