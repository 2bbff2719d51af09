// Mailer generation measured against its baseline in one run:
//  1. 5,000 selected records of mixed markers into a file, against writing
//     the same blocks to a file of the same platform with a plain write loop.
//  2. The heap the run takes at its peak, for address files of 1,000 and
//     100,000 lines: it must not grow with the file.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "mailer/mailer.h"
#include "platform/headless/headless_platform.h"

#include "heap_accounting.h"

namespace pt {
namespace {

using Clock = std::chrono::steady_clock;

// The headless platform without its record of everything written to the
// screen, which would otherwise grow with the run.
class QuietPlatform : public HeadlessPlatform {
 public:
  void StreamOutput(Byte) override {}
};

std::string SampleTemplate() {
  std::string t;
  for (int line = 0; line < 406; ++line) {
    std::string text = "TEMPLATE LINE " + std::to_string(line + 1);
    text.resize(79, '.');
    t += text + "\r\n";
  }
  return t;
}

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
            (i % 3 ? " NY" : " ON") + " SPRINGFIELD_" + n + " " + n + "_MAIN_STREET SUITE_" +
            n + (i % 4 ? " JANE_DOE" : " ~") + " ~ ACME_SOFTWARE_" + n + " DR C13 C14\r\n\r\n";
    lines += 2;
  }
  return file;
}

void Prepare(HeadlessPlatform& platform, Program& p, const std::string& addresses,
             const char* output) {
  platform.SetFreeSpace('C', 0x7FFFFFFF);
  platform.AddFile("C:\\MAIL.TEM", SampleTemplate());
  platform.AddFile("C:\\LIST.ADR", addresses);
  p.TemplateFileName = "MAIL.TEM";
  p.AddressFileName = "LIST.ADR";
  p.OutputFileName = output;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

Clock::duration TimeGeneration(HeadlessPlatform& platform, Program& p) {
  if (platform.Exists("C:\\MAILERS.OUT")) platform.RemoveFile("C:\\MAILERS.OUT");
  platform.PushKeys(" ");
  const auto start = Clock::now();
  GenerateMailers(p);
  return Clock::now() - start;
}

// The same blocks written to a new file of the same platform, nothing else.
Clock::duration TimePlainWrites(HeadlessPlatform& platform, const std::vector<uint32_t>& blocks,
                                const Byte* bytes) {
  if (platform.Exists("C:\\PLAIN.OUT")) platform.RemoveFile("C:\\PLAIN.OUT");
  const auto start = Clock::now();
  FileHandle h = kNoFile;
  if (platform.CreateFile("PLAIN.OUT", CreateMode::Exclusive, h) != kOk) std::abort();
  uint32_t done = 0;
  for (uint32_t size : blocks)
    if (platform.WriteFile(h, bytes, size, done) != kOk || done != size) std::abort();
  platform.CloseFile(h);
  return Clock::now() - start;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void CompareWithPlainWrites() {
  constexpr int kRecords = 5000;
  QuietPlatform platform;
  Program p(platform);
  Prepare(platform, p, AddressFile(kRecords, 0), "MAILERS.OUT");

  TimeGeneration(platform, p);  // warm-up, and the block sizes to copy
  std::vector<uint32_t> blocks{1};
  for (int i = 0; i < kRecords; ++i) {
    const int kind = i % 6;
    blocks.push_back(kind == 1 || kind == 2 ? TemplatePageSize : 2 * TemplatePageSize);
  }
  const int summaryPages = p.mailer.JacketCount + p.mailer.Label35Count + p.mailer.Label525Count;
  for (int i = 0; i < summaryPages; ++i) blocks.push_back(TemplatePageSize);
  uint64_t total = 0;
  for (uint32_t b : blocks) total += b;
  const std::string written = platform.FileContents("C:\\MAILERS.OUT");
  if (p.mailer.ItemsWritten != kRecords || written.size() != total) {
    std::fprintf(stderr, "block sizes do not add up: %zu against %llu\n", written.size(),
                 static_cast<unsigned long long>(total));
    std::abort();
  }
  const std::vector<Byte> source(p.TextBuffer.begin(), p.TextBuffer.end());

  std::vector<double> generation, plain;
  for (int round = 0; round < 15; ++round) {
    generation.push_back(Seconds(TimeGeneration(platform, p)));
    plain.push_back(Seconds(TimePlainWrites(platform, blocks, source.data())));
  }
  const double g = Median(generation), w = Median(plain);
  std::printf("generation of %d records (%llu bytes): %.2f ms; plain write loop: %.2f ms\n",
              kRecords, static_cast<unsigned long long>(total), g * 1e3, w * 1e3);
  std::printf("ratio generation / plain writes: %.2f (target at most 1.5)\n", g / w);
}

// Heap taken by the run itself above what was in use before it, at its peak.
long long PeakHeapOfRun(int lines) {
  QuietPlatform platform;
  Program p(platform);
  Prepare(platform, p, AddressFile(lines / 20, lines), "NUL");
  platform.PushKeys(" ");
  const long long before = liveBytes.load();
  peakBytes = before;
  GenerateMailers(p);
  return peakBytes.load() - before;
}

void CompareMemory() {
  const long long small = PeakHeapOfRun(1000), large = PeakHeapOfRun(100000);
  std::printf("peak heap of a run: %lld bytes at 1,000 lines, %lld bytes at 100,000 lines\n",
              small, large);
  std::printf("ratio 100,000 / 1,000 lines: %.2f (target 1.00: no growth)\n",
              static_cast<double>(large) / static_cast<double>(small));
}

}  // namespace
}  // namespace pt

int main() {
  pt::CompareWithPlainWrites();
  pt::CompareMemory();
}
