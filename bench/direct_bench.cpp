// A Google Contacts export given straight to the generator, measured in one
// run with the built program as whole processes:
//  1. 60,000 rows in mixed scripts generated from the CSV against generating
//     from the address files option C makes of it (every record marked "*"),
//     into a text file, into NUL and into a PDF: at most 1.2 times as long. Medians of
//     alternating pairs; the outputs must be the same bytes.
//  2. The peak memory (resident set) of the run from the CSV at 1,000, 10,000
//     and 60,000 rows: it must not grow with the rows.
// Usage: direct_bench [directory for the files, default /tmp]
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_template.h"
#include "bench_timing.h"
#include "command_runs.h"
#include "google_export.h"

namespace pt {
namespace {

namespace fs = std::filesystem;
constexpr int kRows = 60000, kPairs = 5;

void WriteFileBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs argv in dir, a space on standard input and standard output thrown
// away, with the settings folder empty: its time and its peak resident set.
CommandOutcome RunProcess(const std::vector<std::string>& argv, const fs::path& dir) {
  return TimeProgram(argv, dir, dir / "KEYS");
}

// The export written by a child process: a program's peak resident set as
// wait4 gives it includes that of the process it was started from (until
// its exec), so the bench itself must stay small while it measures.
void WriteExportApart(const fs::path& file, int rows) {
  const pid_t pid = fork();
  if (pid == 0) {
    WriteGoogleExport(file, rows, true, true);
    _exit(0);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the export could not be written\n");
    std::exit(2);
  }
}

// The record lines of option C's files (a space in column 1 without a
// selection column) marked "*", as the direct run marks them.
void MarkRecords(const fs::path& file) {
  std::string bytes = ReadAll(file), marked;
  bool secondLine = false;
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find("\r\n", at);
    end = end == std::string::npos ? bytes.size() : end + 2;
    std::string line = bytes.substr(at, end - at);
    const bool record = line.size() > 2 && line[1] == ' ' && !secondLine;
    secondLine = record && line[0] == '*';
    if (record) line[0] = '*';
    marked += line;
    at = end;
  }
  WriteFileBytes(file, marked);
}

// A file's bytes, a PDF's creation time (cairo's, to the second) taken out.
std::string WithoutCreationDate(std::string bytes) {
  const size_t at = bytes.find("/CreationDate (D:");
  if (at != std::string::npos) bytes.erase(at, bytes.find(')', at) - at);
  return bytes;
}

// The output's bytes without the PDF's creation time, as a hash: the two
// outputs are never on the disk together, which would slow the second run.
size_t OutputHash(const fs::path& file) {
  const size_t hash = std::hash<std::string>()(WithoutCreationDate(ReadAll(file)));
  fs::remove(file);
  return hash;
}

// pairs measured pairs after one that warms the caches (none for a PDF,
// whose runs are long: then every other pair runs the files' run first).
void Compare(const std::string& program, const fs::path& dir, const std::string& output,
             int pairs = kPairs) {
  const bool warm = output != "MAILERS.PDF";
  std::vector<double> direct, joined;
  for (int pair = warm ? 0 : 1; pair <= pairs; ++pair) {
    const bool first = pair == (warm ? 0 : 1);
    size_t hashes[2] = {0, 0};
    double seconds[2] = {0, 0};
    const bool filesFirst = !warm && pair % 2 == 0;
    for (int k = 0; k < 2; ++k) {
      const bool fromCsv = (k == 0) != filesFirst;
      fs::remove(dir / output);
      seconds[fromCsv ? 0 : 1] =
          RunProcess({program, "MAIL.TEM", fromCsv ? "GOOGLE.CSV" : "OUT/*.ADR", output}, dir)
              .seconds;
      if (first && output != "NUL") hashes[fromCsv ? 0 : 1] = OutputHash(dir / output);
      fs::remove(dir / output);
    }
    if (hashes[0] != hashes[1]) {
      std::printf("the run from the CSV wrote another %s than the run from its files\n",
                  output.c_str());
      std::exit(1);
    }
    if (pair == 0) continue;  // the first pair warms the caches
    direct.push_back(seconds[0]);
    joined.push_back(seconds[1]);
  }
  fs::remove(dir / output);
  // Of two pairs the mean (Median would take the later one).
  const double d = direct.size() == 2 ? (direct[0] + direct[1]) / 2 : Median(direct);
  const double j = joined.size() == 2 ? (joined[0] + joined[1]) / 2 : Median(joined);
  std::printf("%d rows into %s: from the CSV %.2f s, from option C's files %.2f s\n", kRows,
              output.c_str(), d, j);
  std::printf("ratio CSV / converted files: %.2f (target at most 1.2)\n", d / j);
}

}  // namespace
}  // namespace pt

int main(int argc, char** argv) {
  using namespace pt;
  const std::string program = PT_PROGRAM;
  const fs::path parent = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
  std::string pattern = (parent / "pt_direct_bench_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return 2;
  }
  const fs::path dir = pattern;
  // The user's own settings are no part of the figures.
  setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
  setenv("PAPERSIZE", "letter", 1);
  WriteFileBytes(dir / "MAIL.TEM", BenchTemplate());
  WriteFileBytes(dir / "KEYS", " ");

  std::vector<long> peaks;
  for (const int rows : {1000, 10000, kRows}) {
    WriteExportApart(dir / "GOOGLE.CSV", rows);
    peaks.push_back(RunProcess({program, "MAIL.TEM", "GOOGLE.CSV", "NUL"}, dir).peakKilobytes);
  }
  fs::create_directory(dir / "OUT");
  RunProcess({program, "--convert", "GOOGLE.CSV", "OUT"}, dir);
  size_t files = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(dir / "OUT")) {
    MarkRecords(e.path());
    ++files;
  }
  std::printf("%d rows of a Google Contacts export in mixed scripts: %zu address files\n", kRows,
              files);
  Compare(program, dir, "MAILERS.TXT");
  Compare(program, dir, "NUL");
  Compare(program, dir, "MAILERS.PDF", 2);
  std::printf(
      "peak resident set from the CSV into NUL: %ld KB at 1,000 rows, %ld KB at 10,000, %ld KB "
      "at %d\n",
      peaks[0], peaks[1], peaks[2], kRows);
  std::printf("ratio %d / 1,000 rows: %.2f (target 1.00: no growth)\n", kRows,
              static_cast<double>(peaks[2]) / static_cast<double>(peaks[0]));
  fs::remove_all(dir);
}
