// Option C on a CSV file, measured in one run on the host platform in stream
// mode with real files in a temporary directory:
//  1. 60,000 rows of short values against option C converting the same
//     records as an ASCII list (the same twenty values, no heading): the
//     files must come out the same, and the CSV run may take 1.5 times as long.
//  2. Against Python's csv module doing the same mapping and writing the
//     same files (csv_baseline.py beside this file): it must be slower.
//  3. The heap a CSV run takes at its peak, at 1,000 and 60,000 rows: it
//     must not grow with the input.
//  4. 60,000 rows of a Google Contacts export whose names and places are in
//     mixed scripts (accents, Greek, Cyrillic, Chinese) against the same
//     rows in plain ASCII: at most 1.3 times as long.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "convert/convert.h"
#include "google_export.h"
#include "heap_accounting.h"
#include "option_run.h"
#include "platform/host/host_platform.h"

namespace pt {
namespace {

namespace fs = std::filesystem;
constexpr int kRows = 60000;

// The values of one row: value number and text, short so that 60,000
// records fit in the 255 numbered files.
std::vector<std::pair<int, std::string>> RowValues(int r) {
  auto letter = [&](int k) { return std::string(1, static_cast<char>('A' + (r + k) % 26)); };
  return {{1, "Co" + letter(1)},
          {9, letter(9) + "n"},
          {8, letter(8) + "x"},
          {2, std::to_string(r % 100) + " St"},
          {4, "Tw" + letter(4)},
          {5, r % 3 ? "IL" : "ME"},
          {6, std::to_string(10000 + r % 90000)},
          {14, "12/05/89"}};
}

void WriteInputs(const fs::path& dir, int rows) {
  std::string csv = "Company,First Name,Last Name,Street,City,State,Zip,Date\r\n", list;
  for (int r = 1; r <= rows; ++r) {
    std::vector<std::string> values(21);
    std::string line;
    for (const auto& [value, text] : RowValues(r)) {
      values[value] = text;
      line += (line.empty() ? "" : ",") + text;
    }
    csv += line + "\r\n";
    for (int k = 1; k <= 20; ++k) list += values[k] + "\r\n";
  }
  std::ofstream(dir / "ADDR.CSV", std::ios::binary) << csv;
  std::ofstream(dir / "LIST.TXT", std::ios::binary) << list;
}

const char* const kGoogleKeys = "YGOOGLE.CSV\r\rOUT\r\rCY ";

const char* const kListKeys = "YLIST.TXT\r\rOUT\r\rC19\r\rY";
const char* const kCsvKeys = "YADDR.CSV\r\rOUT\r\rC19\r\rY ";

// One run of option C in dir with keys on a pipe: the time it takes.
double RunOptionC(const fs::path& dir, const std::string& keys) {
  return TimeOptionRun(dir, keys, ConvertAsciiList);
}

// The numbered files of a directory, in order, as one text.
std::string FilesOf(const fs::path& dir) {
  std::string all;
  for (int n = 1; fs::exists(dir / (std::to_string(n) + ".ADR")); ++n)
    all += "[" + std::to_string(n) + "]" + ReadAll(dir / (std::to_string(n) + ".ADR"));
  return all;
}

size_t FileCount(const fs::path& dir) {
  size_t n = 0;
  while (fs::exists(dir / (std::to_string(n + 1) + ".ADR"))) ++n;
  return n;
}

long long PeakHeapOfCsvRun(const fs::path& dir, int rows) {
  WriteInputs(dir, rows);
  const long long before = liveBytes.load();
  peakBytes = before;
  RunOptionC(dir, kCsvKeys);
  return peakBytes.load() - before;
}

}  // namespace
}  // namespace pt

int main() {
  using namespace pt;
  const fs::path dir = fs::temp_directory_path() / ("pt_csv_bench" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::current_path(dir);
  WriteInputs(dir, kRows);

  RunOptionC(dir, kListKeys);
  const std::string listFiles = FilesOf(dir / "OUT");
  RunOptionC(dir, kCsvKeys);
  if (FilesOf(dir / "OUT") != listFiles) {
    std::printf("the CSV run wrote other files than the list run\n");
    return 1;
  }
  const size_t files = FileCount(dir / "OUT");

  const std::string python = "cd '" + dir.string() + "' && rm -rf PY && mkdir PY && python3 '" +
                             std::string(PT_SOURCE_DIR) + "/bench/csv_baseline.py' ADDR.CSV PY 19";
  std::vector<double> csv, list, py;
  for (int round = 0; round < 5; ++round) {
    csv.push_back(RunOptionC(dir, kCsvKeys));
    list.push_back(RunOptionC(dir, kListKeys));
    const Clock::time_point start = Clock::now();
    if (std::system(python.c_str()) != 0) std::abort();
    py.push_back(Seconds(Clock::now() - start));
  }
  if (FilesOf(dir / "PY") != listFiles) {
    std::printf("the Python script wrote other files than option C\n");
    return 1;
  }
  const double c = Median(csv), l = Median(list), y = Median(py);
  std::printf("CSV of %d rows: %.1f ms; the same records as an ASCII list: %.1f ms (%zu files)\n",
              kRows, c * 1e3, l * 1e3, files);
  std::printf("ratio CSV / list conversion: %.2f (target at most 1.5)\n", c / l);
  std::printf("Python's csv module writing the same files: %.1f ms\n", y * 1e3);
  std::printf("ratio CSV conversion / Python: %.2f (target below 1.0)\n", c / y);

  const long long small = PeakHeapOfCsvRun(dir, 1000), large = PeakHeapOfCsvRun(dir, kRows);
  std::printf("peak heap of a CSV run: %lld bytes at 1,000 rows, %lld at %d\n", small, large,
              kRows);
  std::printf("ratio %d / 1,000 rows: %.2f (target 1.00: no growth)\n", kRows,
              static_cast<double>(large) / static_cast<double>(small));

  for (const bool distinct : {false, true}) {
    std::vector<double> mixed, ascii;
    for (int round = 0; round < 5; ++round) {
      WriteGoogleExport(dir / "GOOGLE.CSV", kRows, true, distinct);
      mixed.push_back(RunOptionC(dir, kGoogleKeys));
      WriteGoogleExport(dir / "GOOGLE.CSV", kRows, false, distinct);
      ascii.push_back(RunOptionC(dir, kGoogleKeys));
    }
    const double m = Median(mixed), a = Median(ascii);
    std::printf(
        "Google Contacts export of %d rows%s, mixed scripts: %.1f ms; plain ASCII: %.1f ms\n",
        kRows, distinct ? " (every family name distinct)" : "", m * 1e3, a * 1e3);
    std::printf("ratio mixed scripts / ASCII: %.2f (target at most 1.3)\n", m / a);
  }
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(dir);
}
