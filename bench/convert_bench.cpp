// List and dBase conversion measured in one run, on the host platform in
// stream mode with real files in a temporary directory:
//  1. 80,000 records of a list and of a dBase file, against a baseline that
//     is the least a converter can be: plain POSIX calls reading the input
//     in large blocks, the field encoding of each value, and each numbered
//     file written with one write, with no look-ups and no free-space check.
//     Its files are checked byte for byte against the option's. The two are
//     run alternately and the medians compared. Twice: on values of 1 to 4
//     letters, none empty; and on what real lists hold: 15 of 20 values
//     empty, a tenth of the others with spaces, a date in every record, a
//     hundredth of 100 to 200 characters.
//  2. The list conversion against awk doing the same 20-line grouping.
//  3. The heap a list conversion takes at its peak, at 1,000 and 80,000
//     records: it must not grow with the input.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "address_record/field_encoding.h"
#include "bench_timing.h"
#include "convert/convert.h"
#include "heap_accounting.h"
#include "option_run.h"
#include "platform/host/host_platform.h"

namespace pt {
namespace {

namespace fs = std::filesystem;
constexpr int kRecords = 80000;
// Real records are longer: as many as the 255 numbered files hold.
constexpr int kRealRecords = 50000;

std::string List(int records) {
  std::string s;
  for (int r = 1; r <= records; ++r)
    for (int k = 1; k <= 20; ++k)
      // Values of 1 to 4 letters: 80,000 records fit in the 255 numbered files.
      s += k == 14 ? std::string("12/05/89\r\n")
                   : std::string(static_cast<size_t>((r * k) % 4 + 1),
                                 static_cast<char>('A' + (r + k) % 26)) +
                         "\r\n";
  return s;
}

// A dBase III header of 21 fields of the widths given, the sixth a date.
template <class Width>
std::string DbaseHeader(int records, Width width) {
  std::string h(32 + 32 * 21 + 1, '\0');
  unsigned record = 1;
  for (int k = 0; k < 21; ++k) {
    h[32 + 32 * k] = 'F';
    h[32 + 32 * k + 11] = k == 5 ? 'D' : 'C';
    h[32 + 32 * k + 16] = static_cast<char>(width(k));
    record += static_cast<unsigned>(width(k));
  }
  h[4] = static_cast<char>(records & 0xFF);
  h[5] = static_cast<char>((records >> 8) & 0xFF);
  h[6] = static_cast<char>((records >> 16) & 0xFF);
  h[8] = static_cast<char>(h.size() & 0xFF);
  h[9] = static_cast<char>(h.size() >> 8);
  h[10] = static_cast<char>(record & 0xFF);
  h[11] = static_cast<char>(record >> 8);
  h.back() = 13;
  return h;
}

std::string Dbase(int records) {
  std::string s = DbaseHeader(records, [](int k) { return k == 5 ? 8 : 1; });
  for (int r = 0; r < records; ++r) {
    s += ' ';
    for (int k = 0; k < 21; ++k) {
      if (k == 5)
        s += "1989120" + std::to_string(r % 9 + 1);
      else
        s += static_cast<char>('A' + (r + k) % 26);
    }
  }
  return s + '\x1a';
}

// A real list's value k (1 to 20) of record r: a company (value 1), a city
// (4), a state (5), a postal code (6) and a date (14); the rest empty.
std::string RealValue(int r, int k, bool dbaseDate) {
  switch (k) {
    case 1:
      if (r % 20 == 7) return std::string(static_cast<size_t>(100 + r % 101), 'M');
      return r % 4 == 0 ? "Acme Tools " + std::to_string(r % 97) : "Acme" + std::to_string(r % 89);
    case 4: return r % 4 == 1 ? "New York" : "Portland";
    case 5: return r % 2 ? "NY" : "me";
    case 6: return std::to_string(10000 + r % 89999);
    case 14: {
      const int month = r % 12 + 1, day = r % 28 + 1;
      char date[16];
      if (dbaseDate)
        std::snprintf(date, sizeof date, "1989%02d%02d", month, day);
      else
        std::snprintf(date, sizeof date, "%02d/%02d/89", month, day);
      return date;
    }
    default: return "";
  }
}

std::string RealList(int records) {
  std::string s;
  for (int r = 1; r <= records; ++r)
    for (int k = 1; k <= 20; ++k) s += RealValue(r, k, false) + "\r\n";
  return s;
}

// The list value each dBase field fills (0: none), as the option maps them.
constexpr int kDbaseValueOfField[21] = {2, 3,  4,  5,  6,  14, 17, 18, 1,  7, 8,
                                        9, 10, 11, 12, 13, 15, 0,  19, 20, 16};

// A real dBase file: fields of 20 characters padded with spaces, the
// company's of 200, the date's of 8.
std::string RealDbase(int records) {
  auto width = [](int f) { return f == 5 ? 8 : kDbaseValueOfField[f] == 1 ? 200 : 20; };
  std::string s = DbaseHeader(records, width);
  for (int r = 1; r <= records; ++r) {
    s += ' ';
    for (int f = 0; f < 21; ++f) {
      std::string v = kDbaseValueOfField[f] == 0 ? "" : RealValue(r, kDbaseValueOfField[f], true);
      v.resize(static_cast<size_t>(width(f)), ' ');
      s += v;
    }
  }
  return s + '\x1a';
}

// One converter run in dir with keys on a pipe: the time it takes.
double RunConverter(const fs::path& dir, const std::string& keys, bool dbase) {
  return TimeOptionRun(dir, keys, dbase ? ConvertDbaseFile : ConvertAsciiList);
}

struct OutputFile {
  std::string name, bytes;
};

// The numbered files of the last conversion, in order.
std::vector<OutputFile> OutputOf(const fs::path& dir) {
  std::vector<OutputFile> files;
  for (int n = 1; fs::exists(dir / "OUT" / (std::to_string(n) + ".ADR")); ++n) {
    const std::string name = std::to_string(n) + ".ADR";
    files.push_back({name, ReadAll(dir / "OUT" / name)});
  }
  return files;
}

// The least a converter can do, for exactly the inputs List and Dbase make
// (values of letters without spaces, dates of one form): read the input in
// large blocks, put each record's line together, and write each numbered
// file with one write when it is full. No look-ups, no status rows.
class MinimalConverter {
 public:
  explicit MinimalConverter(const fs::path& directory) : directory_(directory) {
    file_.reserve(FileSizeLimit + 1024);
  }

  void List(const fs::path& input) {
    Append("\r\n");  // the empty line after the lines before the first record
    // The lines are copied, encoded: a record may run over a block's end.
    std::string lines[20];
    std::string_view values[20];
    size_t count = 0;
    ReadLines(input, [&](std::string_view line) {
      if (count == 13) {
        char date[16];
        lines[count].assign(ListDate(line, date));
      } else {
        lines[count].resize(std::max<size_t>(line.size(), 1));
        lines[count].resize(Encoded(line, lines[count].data()));
      }
      values[count] = lines[count];
      if (++count < 20) return;
      Record(values, false);
      count = 0;
    });
    Finish();
  }

  void Dbase(const fs::path& input) {
    const std::string bytes = ReadInBlocks(input);
    const size_t header = Word(bytes, 8), length = Word(bytes, 10);
    size_t widths[21];
    for (int f = 0; f < 21; ++f)
      widths[f] = static_cast<uint8_t>(bytes[32 + 32 * static_cast<size_t>(f) + 16]);
    std::string_view values[20];
    char encoded[20][256];
    for (size_t at = header + 1; at + length - 1 <= bytes.size(); at += length) {
      size_t field = at;
      for (int f = 0; f < 21; ++f) {
        const int value = kDbaseValueOfField[f];
        if (value != 0 && f != 5) {
          char* to = encoded[value - 1];
          values[value - 1] =
              std::string_view(to, Encoded(std::string_view(bytes).substr(field, widths[f]), to));
        } else if (value != 0) {
          values[value - 1] = std::string_view(bytes).substr(field, widths[f]);
        }
        field += widths[f];
      }
      const std::string_view d = values[13];
      char date[16];
      size_t n = 0;
      if (d[6] != '0') date[n++] = d[6];
      date[n++] = d[7];
      date[n++] = '-';
      std::memcpy(date + n, Month((d[4] - '0') * 10 + d[5] - '0'), 3);
      n += 3;
      date[n++] = '-';
      std::memcpy(date + n, d.data(), 4);
      values[13] = std::string_view(date, n + 4);
      Record(values, true);
    }
    Finish();
  }

 private:
  // The stored word of a value, as every converter writes it.
  static size_t Encoded(std::string_view raw, char* to) {
    if (raw.empty()) {
      to[0] = EmptyFieldMark;
      return 1;
    }
    return EncodeValueInto(raw, reinterpret_cast<Byte*>(to));
  }
  static size_t Word(const std::string& b, size_t at) {
    return static_cast<uint8_t>(b[at]) | static_cast<size_t>(static_cast<uint8_t>(b[at + 1])) << 8;
  }
  static const char* Month(int m) {
    static const char* const names[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                        "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    return names[m - 1];
  }
  // "12/05/89" as "5-DEC-1989".
  static std::string_view ListDate(std::string_view v, char* date) {
    size_t n = 0;
    if (v[3] != '0') date[n++] = v[3];
    date[n++] = v[4];
    date[n++] = '-';
    std::memcpy(date + n, Month((v[0] - '0') * 10 + v[1] - '0'), 3);
    n += 3;
    std::memcpy(date + n, "-19", 3);
    n += 3;
    date[n++] = v[6];
    date[n++] = v[7];
    return std::string_view(date, n);
  }

  // The whole file, read straight into its place in blocks of 64 KiB.
  static std::string ReadInBlocks(const fs::path& input) {
    const int fd = open(input.c_str(), O_RDONLY);
    std::string bytes(fs::file_size(input), '\0');
    size_t done = 0;
    ssize_t n;
    while (done < bytes.size() &&
           (n = read(fd, bytes.data() + done, std::min<size_t>(bytes.size() - done, 1 << 16))) > 0)
      done += static_cast<size_t>(n);
    close(fd);
    if (done != bytes.size()) std::abort();
    return bytes;
  }

  // Each line of the file, without its CR LF, read in blocks of 64 KiB.
  template <class F>
  static void ReadLines(const fs::path& input, F&& take) {
    const int fd = open(input.c_str(), O_RDONLY);
    std::vector<char> block(1 << 16);
    size_t kept = 0;
    ssize_t n;
    while ((n = read(fd, block.data() + kept, block.size() - kept)) > 0) {
      const char* at = block.data();
      const char* end = block.data() + kept + static_cast<size_t>(n);
      while (const char* lf =
                 static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at)))) {
        take(std::string_view(at, static_cast<size_t>(lf - at) - 1));
        at = lf + 1;
      }
      kept = static_cast<size_t>(end - at);
      std::memmove(block.data(), at, kept);
    }
    close(fd);
  }

  void Record(const std::string_view* v, bool dbase) {
    static constexpr int kFirst[] = {17, 15, 18, 6, 5, 4, 3, 2, 1, 8, 7, 9};
    static constexpr int kListSecond[] = {10, 11, 12, 13, 14, 19, 20};
    static constexpr int kDbaseSecond[] = {10, 16, 11, 12, 13, 14, 19, 20};
    const int* second = dbase ? kDbaseSecond : kListSecond;
    const size_t count = dbase ? std::size(kDbaseSecond) : std::size(kListSecond);
    // A record too long for one line of 253 characters is split after its
    // twelfth field, its first line marked (none of these needs a cut).
    size_t length = 2 + std::size(kFirst) + count - 1;
    for (int k : kFirst) length += v[k - 1].size();
    for (size_t i = 0; i < count; ++i) length += v[second[i] - 1].size();
    const bool split = length > 253;
    Append(split ? "* " : "  ");
    for (size_t i = 0; i < std::size(kFirst); ++i) {
      if (i > 0) Append(" ");
      Append(v[kFirst[i] - 1]);
    }
    Append(split ? "\r\n  " : " ");
    for (size_t i = 0; i < count; ++i) {
      if (i > 0) Append(" ");
      Append(v[second[i] - 1]);
    }
    Append(dbase ? "\r\n\r\n" : "\r\n");
    if (file_.size() > FileSizeLimit) WriteFile();
  }

  void Append(std::string_view s) { file_ += s; }
  void Finish() {
    if (!file_.empty() || number_ == 1) WriteFile();
  }
  void WriteFile() {
    const fs::path path = directory_ / (std::to_string(number_++) + ".ADR");
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0 || write(fd, file_.data(), file_.size()) != static_cast<ssize_t>(file_.size()))
      std::abort();
    close(fd);
    file_.clear();
  }

  fs::path directory_;
  std::string file_;
  int number_ = 1;
};

double RunBaseline(const fs::path& dir, const fs::path& input, bool dbase) {
  fs::remove_all(dir / "BASE");
  fs::create_directories(dir / "BASE");
  const Clock::time_point start = Clock::now();
  MinimalConverter converter(dir / "BASE");
  if (dbase)
    converter.Dbase(input);
  else
    converter.List(input);
  return Seconds(Clock::now() - start);
}

// The baseline is only a baseline if it writes what the option writes.
bool SameFiles(const fs::path& dir, const std::vector<OutputFile>& output) {
  size_t count = 0;
  for (const auto& entry : fs::directory_iterator(dir / "BASE")) {
    (void)entry;
    ++count;
  }
  if (count != output.size()) {
    std::printf("%zu files against the option's %zu\n", count, output.size());
    return false;
  }
  for (const OutputFile& file : output) {
    const std::string base = ReadAll(dir / "BASE" / file.name);
    if (base == file.bytes) continue;
    size_t at = 0;
    while (at < base.size() && at < file.bytes.size() && base[at] == file.bytes[at]) ++at;
    std::printf("%s differs at byte %zu: \"%s\" against the option's \"%s\"\n", file.name.c_str(),
                at, base.substr(at, 40).c_str(), file.bytes.substr(at, 40).c_str());
    return false;
  }
  return true;
}

void Compare(const fs::path& dir, const char* what, const std::string& keys, const fs::path& input,
             bool dbase, double target, int records) {
  RunConverter(dir, keys, dbase);
  const std::vector<OutputFile> output = OutputOf(dir);
  RunBaseline(dir, input, dbase);
  if (!SameFiles(dir, output)) {
    std::printf("%s: the baseline's files differ from the option's\n", what);
    std::exit(1);
  }
  std::vector<double> conversion, baseline;
  for (int round = 0; round < 7; ++round) {
    conversion.push_back(RunConverter(dir, keys, dbase));
    baseline.push_back(RunBaseline(dir, input, dbase));
  }
  const double c = Median(conversion), b = Median(baseline);
  std::printf(
      "%s of %d records into %zu files: %.1f ms; minimal converter writing the same "
      "files: %.1f ms (medians of 7 alternating pairs)\n",
      what, records, output.size(), c * 1e3, b * 1e3);
  std::printf("ratio %s / minimal converter: %.2f (target at most %.1f)\n", what, c / b, target);
}

const char* const kListKeys = "YLIST.TXT\r\rOUT\r\rC19\r\rY";
const char* const kDbaseKeys = "YIN.DBF\r\rOUT\r\rC ";

void CompareWithAwk(const fs::path& dir) {
  const std::string script =
      "awk 'BEGIN{RS=\"\\r\\n\"; ORS=\"\\r\\n\"} {v[(NR-1)%20+1]=$0} NR%20==0{"
      "print \"  \" v[17] \" \" v[15] \" \" v[18] \" \" v[6] \" \" v[5] \" \" v[4] \" \" v[3] "
      "\" \" v[2] \" \" v[1] \" \" v[8] \" \" v[7] \" \" v[9] \" \" v[10] \" \" v[11] \" \" v[12] "
      "\" \" v[13] \" \" v[14] \" \" v[19] \" \" v[20]}' LIST.TXT > AWK.OUT";
  std::vector<double> conversion, awk;
  for (int round = 0; round < 5; ++round) {
    conversion.push_back(RunConverter(dir, kListKeys, false));
    const Clock::time_point start = Clock::now();
    if (std::system(("cd '" + dir.string() + "' && " + script).c_str()) != 0) std::abort();
    awk.push_back(Seconds(Clock::now() - start));
  }
  const double c = Median(conversion), a = Median(awk);
  std::printf("list conversion: %.1f ms; awk grouping the same lines: %.1f ms\n", c * 1e3, a * 1e3);
  std::printf("ratio list conversion / awk: %.2f (target below 1.0)\n", c / a);
}

long long PeakHeapOfListRun(const fs::path& dir, int records) {
  std::ofstream(dir / "LIST.TXT", std::ios::binary) << List(records);
  const long long before = liveBytes.load();
  peakBytes = before;
  RunConverter(dir, kListKeys, false);
  return peakBytes.load() - before;
}

}  // namespace
}  // namespace pt

int main() {
  using namespace pt;
  const fs::path dir = fs::temp_directory_path() / ("pt_convert_bench" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::current_path(dir);
  std::ofstream(dir / "LIST.TXT", std::ios::binary) << RealList(kRealRecords);
  std::ofstream(dir / "IN.DBF", std::ios::binary) << RealDbase(kRealRecords);
  Compare(dir, "list conversion (real values)", kListKeys, dir / "LIST.TXT", false, 1.3,
          kRealRecords);
  Compare(dir, "dBase conversion (real values)", kDbaseKeys, dir / "IN.DBF", true, 1.3,
          kRealRecords);
  std::ofstream(dir / "LIST.TXT", std::ios::binary) << List(kRecords);
  std::ofstream(dir / "IN.DBF", std::ios::binary) << Dbase(kRecords);
  Compare(dir, "list conversion (short values)", kListKeys, dir / "LIST.TXT", false, 1.3, kRecords);
  Compare(dir, "dBase conversion (short values)", kDbaseKeys, dir / "IN.DBF", true, 1.3, kRecords);
  CompareWithAwk(dir);
  const long long small = PeakHeapOfListRun(dir, 1000), large = PeakHeapOfListRun(dir, kRecords);
  std::printf("peak heap of a list run: %lld bytes at 1,000 records, %lld at %d\n", small, large,
              kRecords);
  std::printf("ratio %d / 1,000 records: %.2f (target 1.00: no growth)\n", kRecords,
              static_cast<double>(large) / static_cast<double>(small));
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(dir);
}
