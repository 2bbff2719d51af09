// List and dBase conversion measured in one run, on the host platform in
// stream mode with real files in a temporary directory:
//  1. 100,000 records of a list and of a dBase file, against a baseline that
//     reads the input line by line (or in blocks) and writes the same files
//     with the same bytes through the same buffered writer: the file I/O the
//     conversion cannot do without, and nothing else.
//  2. The list conversion against awk doing the same 20-line grouping.
//  3. The heap a list conversion takes at its peak, at 1,000 and 100,000
//     records: it must not grow with the input.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "convert/convert.h"
#include "platform/host/host_platform.h"

#include "heap_accounting.h"

namespace pt {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kRecords = 100000;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string List(int records) {
  std::string s;
  for (int r = 1; r <= records; ++r)
    for (int k = 1; k <= 20; ++k)
      // Short values: 100,000 records must fit in the 255 numbered files.
      s += k == 14 ? std::string("12/05/89\r\n") : std::string(1, static_cast<char>('A' + (r + k) % 26)) + "\r\n";
  return s;
}

std::string Dbase(int records) {
  std::string h(32 + 32 * 21 + 1, '\0');
  for (int k = 0; k < 21; ++k) {
    h[32 + 32 * k] = 'F';
    h[32 + 32 * k + 11] = k == 5 ? 'D' : 'C';
    h[32 + 32 * k + 16] = static_cast<char>(k == 5 ? 8 : 1);
  }
  const unsigned record = 1 + 20 * 1 + 8;
  h[4] = static_cast<char>(records & 0xFF);
  h[5] = static_cast<char>((records >> 8) & 0xFF);
  h[8] = static_cast<char>(h.size() & 0xFF);
  h[9] = static_cast<char>(h.size() >> 8);
  h[10] = static_cast<char>(record & 0xFF);
  h[11] = static_cast<char>(record >> 8);
  h.back() = 13;
  std::string s = h;
  for (int r = 0; r < records; ++r) {
    s += ' ';
    for (int k = 0; k < 21; ++k) {
      if (k == 5) s += "1989120" + std::to_string(r % 9 + 1);
      else s += static_cast<char>('A' + (r + k) % 26);
    }
  }
  return s + '\x1a';
}

// One converter run in dir with keys on a pipe: the time it takes.
double RunConverter(const fs::path& dir, const std::string& keys, bool dbase) {
  fs::remove_all(dir / "OUT");
  fs::create_directories(dir / "OUT");
  int in[2];
  if (pipe(in) != 0) std::abort();
  if (write(in[1], keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) std::abort();
  close(in[1]);
  const int out = open("/dev/null", O_WRONLY);
  HostOptions options;
  options.inputFd = in[0];
  options.outputFd = out;
  options.fullScreen = false;
  double seconds = 0;
  {
    std::unique_ptr<Platform> platform = MakeHostPlatform(options);
    Program p(*platform);
    SelectFullScreenArea(p);
    const Clock::time_point start = Clock::now();
    if (dbase) ConvertDbaseFile(p);
    else ConvertAsciiList(p);
    seconds = Seconds(Clock::now() - start);
  }
  close(in[0]);
  close(out);
  return seconds;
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

// The least a conversion must do: read the input and write its output files.
double RunBaseline(Platform& platform, const fs::path& dir, const Text& input,
                   const std::vector<OutputFile>& output, bool blocks) {
  fs::remove_all(dir / "BASE");
  fs::create_directories(dir / "BASE");
  const Clock::time_point start = Clock::now();
  if (blocks) {
    FileHandle h = kNoFile;
    platform.OpenFile(input, OpenMode::Read, h);
    std::vector<Byte> buffer(46725);
    uint32_t done = 0;
    do platform.ReadFile(h, buffer.data(), static_cast<uint32_t>(buffer.size()), done);
    while (done > 0);
    platform.CloseFile(h);
  } else {
    TextReader reader;
    reader.Open(platform, input, ConvertBufferSize);
    Text line;
    while (!reader.AtEnd()) reader.ReadLine(line);
    reader.Close();
  }
  for (const OutputFile& file : output) {
    TextWriter writer;
    writer.Create(platform, Text("BASE\\" + file.name), CreateMode::Exclusive, ConvertBufferSize);
    writer.WriteBytes(file.bytes);
    writer.Close();
  }
  return Seconds(Clock::now() - start);
}

void Compare(const fs::path& dir, const char* what, const std::string& keys, const Text& input,
             bool dbase) {
  RunConverter(dir, keys, dbase);
  const std::vector<OutputFile> output = OutputOf(dir);
  HostOptions options;
  options.fullScreen = false;
  options.outputFd = open("/dev/null", O_WRONLY);
  std::unique_ptr<Platform> host = MakeHostPlatform(options);
  std::vector<double> conversion, baseline;
  for (int round = 0; round < 5; ++round) {
    conversion.push_back(RunConverter(dir, keys, dbase));
    baseline.push_back(RunBaseline(*host, dir, input, output, dbase));
  }
  const double c = Median(conversion), b = Median(baseline);
  std::printf("%s of %d records: %.1f ms; baseline reading it and writing the same %zu files: %.1f ms\n",
              what, kRecords, c * 1e3, output.size(), b * 1e3);
  std::printf("ratio %s / baseline: %.2f (target at most 1.5)\n", what, c / b);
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
  std::ofstream(dir / "LIST.TXT", std::ios::binary) << List(kRecords);
  std::ofstream(dir / "IN.DBF", std::ios::binary) << Dbase(kRecords);
  Compare(dir, "list conversion", kListKeys, Text("LIST.TXT"), false);
  Compare(dir, "dBase conversion", kDbaseKeys, Text("IN.DBF"), true);
  CompareWithAwk(dir);
  const long long small = PeakHeapOfListRun(dir, 1000), large = PeakHeapOfListRun(dir, 100000);
  std::printf("peak heap of a list run: %lld bytes at 1,000 records, %lld at 100,000\n", small,
              large);
  std::printf("ratio 100,000 / 1,000 records: %.2f (target 1.00: no growth)\n",
              static_cast<double>(large) / static_cast<double>(small));
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(dir);
}
