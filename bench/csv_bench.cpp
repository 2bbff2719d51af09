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

// A Google Contacts export (its current header), the cells of row r in
// mixed scripts or in ASCII letters of about the same length.
// distinct: every row's family name a word of its own, which no word kept
// from an earlier row spells.
void WriteGoogleExport(const fs::path& file, int rows, bool mixed, bool distinct) {
  std::string csv =
      "First Name,Middle Name,Last Name,Phonetic First Name,Phonetic Middle Name,"
      "Phonetic Last Name,Name Prefix,Name Suffix,Nickname,File As,Organization Name,"
      "Organization Title,Organization Department,Birthday,Notes,Photo,Labels,"
      "E-mail 1 - Label,E-mail 1 - Value,Phone 1 - Label,Phone 1 - Value,Address 1 - Label,"
      "Address 1 - Formatted,Address 1 - Street,Address 1 - City,Address 1 - PO Box,"
      "Address 1 - Region,Address 1 - Postal Code,Address 1 - Country,"
      "Address 1 - Extended Address\r\n";
  struct Person {
    const char *first, *last, *street, *city, *country;
  };
  // clang-format off
  static const Person kMixed[] = {
      {"J\xC3\xBCrgen", "M\xC3\xBCller", "K\xC3\xB6nigstra\xC3\x9F" "e 5", "K\xC3\xB6ln", "Deutschland"},
      {"\xCE\x9D\xCE\xAF\xCE\xBA\xCE\xBF\xCF\x82", "\xCE\xA0\xCE\xB1\xCF\x80\xCE\xAC\xCF\x82",
       "\xCE\x9F\xCE\xB4\xCF\x8C\xCF\x82 \xCE\xA3\xCF\x84\xCE\xB1\xCE\xB4\xCE\xAF\xCE\xBF\xCF\x85 3",
       "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1", "Greece"},
      {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2",
       "\xD1\x83\xD0\xBB. \xD0\x9B\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xBD\xD0\xB0 7",
       "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", "Russia"},
      {"Jos\xC3\xA9", "N\xC3\xBA\xC3\xB1\x65z", "Calle Mayor 12", "Le\xC3\xB3n", "Espa\xC3\xB1\x61"},
      {"\xE6\x9D\x8E", "\xE7\x8E\x8B", "\xE9\x95\xBF\xE5\xAE\x89\xE8\xA1\x97 1",
       "\xE5\x8C\x97\xE4\xBA\xAC", "China"},
      {"Ann", "Lee", "12 Elm Street", "Portland", "United States"},
  };
  static const Person kAscii[] = {
      {"Juergen", "Mueller", "Koenigstrasse 5", "Koeln", "Deutschland"},
      {"Nikos", "Papas", "Odos Stadiou 3", "Athina", "Greece"},
      {"Ivan", "Petrov", "ul. Lenina 7", "Moskva", "Russia"},
      {"Jose", "Nunez", "Calle Mayor 12", "Leon", "Espana"},
      {"Li", "Wang", "Changan Jie 1", "Beijing", "China"},
      {"Ann", "Lee", "12 Elm Street", "Portland", "United States"},
  };
  // clang-format on
  for (int r = 1; r <= rows; ++r) {
    const Person& p = (mixed ? kMixed : kAscii)[r % 6];
    std::string last = p.last;
    // Four more letters counting r in base 16: Greek, Cyrillic or ASCII ones.
    for (int k = 0, n = r; distinct && k < 4; ++k, n /= 16) {
      const int digit = n % 16;
      if (!mixed || r % 6 == 0 || r % 6 >= 3)
        last += static_cast<char>('a' + digit);
      else if (r % 6 == 1)
        last += std::string("\xCE") + static_cast<char>(0xB1 + digit);  // α...
      else
        last += std::string("\xD0") + static_cast<char>(0xB0 + digit);  // а...
    }
    csv += std::string(p.first) + ",," + last + ",,,,,,,,Firm " + std::to_string(r % 97) +
           ",,,,,,* myContacts,* Home,x" + std::to_string(r) +
           "@example.com,Mobile,555-0100,Home,," + p.street + "," + p.city + ",,," +
           std::to_string(10000 + r % 90000) + "," + p.country + ",\r\n";
  }
  std::ofstream(file, std::ios::binary) << csv;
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
