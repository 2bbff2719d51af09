// Mailer generation measured against its baselines in one run:
//  1. The built program generating 10,000 selected records of mixed markers
//     into a new file, as a whole process, against `cp` of the same output
//     and against copying it with large reads and writes in this process
//     (the physical limit). Medians of alternating pairs.
//  2. The heap the run takes at its peak, for address files of 1,000 and
//     100,000 lines: it must not grow with the file.
// Usage: generate_bench [program] [directory for the files, default /tmp]
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "bench_template.h"
#include "bench_timing.h"
#include "command_runs.h"
#include "heap_accounting.h"
#include "mailer/mailer.h"
#include "platform/headless/headless_platform.h"

namespace pt {
namespace {

namespace fs = std::filesystem;

// The headless platform without its record of everything written to the
// screen, which would otherwise grow with the run.
class QuietPlatform : public HeadlessPlatform {
 public:
  void StreamOutput(Byte) override {}
  void StreamOutputRun(const Byte*, uint32_t) override {}
};

// Record lines with a blank line after each, as the sorter writes them;
// markers cycle through every kind.
std::string AddressFile(int records, int linesWanted) {
  static const char kMarkers[] = {'*', '-', '+', '|', '~', 'A'};
  std::string file;
  int lines = 0;
  for (int i = 0; lines < linesWanted || i < records; ++i) {
    const bool record = i < records;
    const char marker = record ? kMarkers[i % 6] : ' ';
    const std::string n = std::to_string(i);
    file += std::string(1, marker) + " C1 C2 C3 " + std::to_string(10000 + i % 89999) +
            (i % 3 ? " NY" : " ON") + " SPRINGFIELD_" + n + " " + n + "_MAIN_STREET SUITE_" + n +
            (i % 4 ? " JANE_DOE" : " ~") + " ~ ACME_SOFTWARE_" + n + " DR C13 C14\r\n\r\n";
    lines += 2;
  }
  return file;
}

void WriteFileBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs argv in dir with standard input from inputFile and standard output
// thrown away; the time until it has ended.
double TimeProcess(const std::vector<std::string>& argv, const fs::path& dir,
                   const fs::path& inputFile) {
  return TimeProgram(argv, dir, inputFile).seconds;
}

// A copy with large reads and writes, as a file copy makes it.
double TimeLargeWriteCopy(const fs::path& from, const fs::path& to) {
  const auto start = Clock::now();
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (in < 0 || out < 0) std::abort();
  std::vector<char> block(kLargeWriteBlock);
  for (ssize_t n; (n = read(in, block.data(), block.size())) > 0;)
    if (write(out, block.data(), static_cast<size_t>(n)) != n) std::abort();
  close(in);
  if (close(out) != 0) std::abort();
  return Seconds(Clock::now() - start);
}

void CompareWithFileCopy(const std::string& program, const fs::path& parent) {
  constexpr int kRecords = 10000, kPairs = 15;
  std::string pattern = (parent / "pt_generate_bench_XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    std::exit(2);
  }
  const fs::path dir = pattern;
  WriteFileBytes(dir / "MAIL.TEM", BenchTemplate());
  WriteFileBytes(dir / "LIST.ADR", AddressFile(kRecords, 0));
  WriteFileBytes(dir / "KEYS", " ");
  const fs::path output = dir / "MAILERS.OUT", copy = dir / "COPY.OUT";

  // Each run writes a new file, right after one file of the same size was
  // removed, so that each meets the page cache alike.
  std::vector<double> generation, cp, largeWrites, ratios;
  for (int pair = 0; pair <= kPairs; ++pair) {
    fs::remove(output);
    const double g =
        TimeProcess({program, "MAIL.TEM", "LIST.ADR", "MAILERS.OUT"}, dir, dir / "KEYS");
    fs::remove(copy);
    const double c = TimeProcess({"/bin/cp", "MAILERS.OUT", "COPY.OUT"}, dir, dir / "KEYS");
    fs::remove(copy);
    const double w = TimeLargeWriteCopy(output, copy);
    if (pair == 0) continue;  // warm-up
    generation.push_back(g);
    cp.push_back(c);
    largeWrites.push_back(w);
    ratios.push_back(g / c);
  }
  const auto bytes = static_cast<unsigned long long>(fs::file_size(output));
  fs::remove_all(dir);
  const double g = Median(generation), c = Median(cp), w = Median(largeWrites);
  std::printf(
      "whole process, %d records (%llu bytes), medians of %d pairs: generation %.1f ms; "
      "cp %.1f ms; copy with %u KiB writes %.1f ms\n",
      kRecords, bytes, kPairs, g * 1e3, c * 1e3, kLargeWriteBlock / 1024, w * 1e3);
  std::printf(
      "ratio generation / cp: %.2f, median of the pairs' ratios %.2f "
      "(target at most 1.2)\n",
      g / c, Median(ratios));
  std::printf("ratio generation / large-write copy: %.2f\n", g / w);
}

void Prepare(HeadlessPlatform& platform, const std::string& addresses) {
  platform.SetFreeSpace('C', 0x7FFFFFFF);
  platform.AddFile("C:\\MAIL.TEM", BenchTemplate());
  platform.AddFile("C:\\LIST.ADR", addresses);
}

// Heap taken by the run itself above what was in use before it, at its peak.
long long PeakHeapOfRun(int lines) {
  QuietPlatform platform;
  Program p(platform);
  Prepare(platform, AddressFile(lines / 20, lines));
  platform.PushKeys(" ");
  const long long before = liveBytes.load();
  peakBytes = before;
  AwaitKeyAfterRun(p, GenerateMailers(p, {"MAIL.TEM", "LIST.ADR", "NUL"}));
  return peakBytes.load() - before;
}

void CompareMemory() {
  const long long small = PeakHeapOfRun(1000), large = PeakHeapOfRun(100000);
  std::printf("peak heap of a run: %lld bytes at 1,000 lines, %lld bytes at 100,000 lines\n", small,
              large);
  std::printf("ratio 100,000 / 1,000 lines: %.2f (target 1.00: no growth)\n",
              static_cast<double>(large) / static_cast<double>(small));
}

}  // namespace
}  // namespace pt

int main(int argc, char** argv) {
  const std::string program = argc > 1 ? argv[1] : PT_PROGRAM;
  const std::string dir = argc > 2 ? argv[2] : "/tmp";
  pt::CompareWithFileCopy(program, dir);
  pt::CompareMemory();
}
