// Sorting address files measured against baselines in one run:
//  1. The whole option run from a script (the built program in stream mode)
//     on 5,120 records in 25 address files of about 24,000 bytes, against
//     GNU sort ordering the same record lines by the same key in one process.
//     GNU sort reads the same address files and writes a new file, as the
//     option does. Its key: the lines begin with two blanks (a record no
//     one selected), so the postal code is the fourth blank-separated field
//     and the state code the fifth; -s keeps equal keys in the order read.
//     The bench checks that both give the same lines in the same order.
//  2. The write phase alone, in this process on the host platform, against a
//     plain copy of the same lines through the same platform into the same
//     sorted files.
//  3. How both grow from 1,000 to 5,120 records, and all records in one file.
//  4. 100,000 one-line records, as many as the 255 sorted files hold, in 255
//     address files: short lines, each postal code once, so that GNU sort's
//     order of equal keys never comes into it.
// Figures are medians of several alternating runs.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "platform/host/host_platform.h"
#include "sort/sort_run.h"

namespace pt {
namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 25;
constexpr int kRuns = 11;

// A record line of about 117 bytes with a pseudo-random postal code.
std::string RecordLine(int i) {
  const unsigned postal = (static_cast<unsigned>(i) * 2654435761u >> 7) % 100000;
  static const char* const states[] = {"CA", "NY", "TX", "WA", "OR", "GA", "OH"};
  char line[160];
  std::snprintf(line, sizeof line,
                "  X%d Y Z %05u %s SPRINGFIELD %d_MAIN_STREET SUITE_%d JOHN_DOE_%d ACME_CORP "
                "DEPT_X MR ~ ~ ~ 5-DEC-1989 ~",
                i % 10, postal, states[i % 7], i, i % 97, i);
  return line;
}

// A record line of 20 bytes: postal code i of a permutation of 0 to 99,999.
std::string ShortRecordLine(int i) {
  char line[32];
  std::snprintf(line, sizeof line, "  X Y Z %05u CA N%d",
                static_cast<unsigned>((static_cast<uint64_t>(i) * 99991) % 100000), i % 10);
  return line;
}

// The records spread evenly over the files.
std::vector<std::string> AddressFiles(int records, int files, bool shortLines) {
  std::vector<std::string> out(static_cast<size_t>(files));
  for (int i = 0; i < records; ++i)
    out[static_cast<size_t>(static_cast<int64_t>(i) * files / records)] +=
        (shortLines ? ShortRecordLine(i) : RecordLine(i)) + "\r\n";
  return out;
}

template <class F>
double MillisecondsOf(F&& f) {
  const auto t0 = Clock::now();
  f();
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Runs argv with stdin from a file and stdout to /dev/null; its exit code.
int Run(const std::vector<std::string>& argv, const std::string& input, const fs::path& dir) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open(input.c_str(), O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    dup2(in, 0);
    dup2(out, 1);
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("LC_ALL", "C", 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct WholeRun {
  double option, gnuSort;
};

// The record lines of the sorted files in order, without the empty line
// after each.
std::string SortedLines(const fs::path& dir) {
  std::string lines;
  for (int n = 1; fs::exists(dir / (std::to_string(n) + ".SRT")); ++n) {
    std::istringstream in(ReadAll(dir / (std::to_string(n) + ".SRT")));
    for (std::string line; std::getline(in, line);)
      if (line != "\r") lines += line + "\n";
  }
  return lines;
}

// The option on the host against GNU sort of the same lines, alternately.
WholeRun MeasureWholeRun(int records, int files, bool shortLines) {
  char pattern[] = "/tmp/pt_sort_bench_XXXXXX";
  if (!mkdtemp(pattern)) return {0, 0};
  const fs::path dir = pattern;
  fs::create_directory(dir / "lists");
  const std::vector<std::string> contents = AddressFiles(records, files, shortLines);
  std::vector<std::string> gnuSort = {"sort",      "-s", "-b",        "-k4.1,4.5",
                                      "-k5.1,5.2", "-o", "../gnu.txt"};
  for (int f = 0; f < files; ++f) {
    const std::string name = std::to_string(f + 1) + ".ADR";
    std::ofstream(dir / "lists" / name, std::ios::binary) << contents[static_cast<size_t>(f)];
    gnuSort.push_back(name);
  }
  std::ofstream(dir / "keys.txt", std::ios::binary) << "SYlists\r\rsorted\r\rQY";
  const std::string program = std::string(PT_BINARY_DIR) + "/parceltron";
  std::vector<double> option, gnu;
  for (int r = 0; r < kRuns; ++r) {
    fs::remove_all(dir / "sorted");
    fs::create_directory(dir / "sorted");
    option.push_back(MillisecondsOf([&] {
      if (Run({program, "/MENU"}, (dir / "keys.txt").string(), dir) != 0)
        std::fprintf(stderr, "the option failed\n");
    }));
    fs::remove(dir / "gnu.txt");
    gnu.push_back(
        MillisecondsOf([&] { Run(gnuSort, (dir / "keys.txt").string(), dir / "lists"); }));
  }
  // The baseline must do the same ordering work: the same lines in the
  // same order.
  if (SortedLines(dir / "sorted") != ReadAll(dir / "gnu.txt")) {
    std::fprintf(stderr, "GNU sort and the option ordered the lines differently\n");
    std::exit(2);
  }
  fs::remove_all(dir);
  return {Median(option), Median(gnu)};
}

struct WritePhase {
  double write, copy;
  uint32_t lineReads;
};

// The write phase against reading the same files in order and writing
// their lines, each followed by an empty line, to one file.
WritePhase MeasureWritePhase(int records, int files, bool shortLines) {
  char pattern[] = "/tmp/pt_sort_bench_XXXXXX";
  if (!mkdtemp(pattern)) return {0, 0, 0};
  const fs::path dir = pattern;
  const fs::path home = fs::current_path();
  fs::current_path(dir);
  fs::create_directory("LISTS");
  const std::vector<std::string> contents = AddressFiles(records, files, shortLines);
  for (int f = 0; f < files; ++f)
    std::ofstream("LISTS/" + std::to_string(f + 1) + ".ADR", std::ios::binary)
        << contents[static_cast<size_t>(f)];
  std::vector<double> write, copy;
  uint32_t lineReads = 0;
  const int devNull = open("/dev/null", O_WRONLY);
  for (int r = 0; r < kRuns; ++r) {
    fs::remove_all("SORTED");
    fs::create_directory("SORTED");
    int keys[2];
    if (pipe(keys) != 0) break;
    const std::string answers = "LISTS\r\rSORTED\r\r";
    if (::write(keys[1], answers.data(), answers.size()) < 0) break;
    close(keys[1]);
    HostOptions options;
    options.inputFd = keys[0];
    options.outputFd = devNull;
    options.fullScreen = false;
    std::unique_ptr<Platform> host = MakeHostPlatform(options);
    {
      Program p(*host);
      SortRun run(p);
      if (!SetUpSort(run) || !ReadAddressFiles(run)) break;
      write.push_back(MillisecondsOf([&] {
        WriteSortedFiles(run);
        run.files.TextOutputFile.Close();
      }));
      lineReads = run.writeLineReads;
      fs::remove_all("COPIED");
      fs::create_directory("COPIED");
      copy.push_back(MillisecondsOf([&] {
        // A new file after the line that takes one above the limit, as the
        // sorted files are split.
        TextWriter out;
        int number = 1;
        uint32_t bytes = 0;
        out.Create(*host, "COPIED\\1.SRT", CreateMode::Exclusive, kSortBufferSize);
        Text line;
        for (int f = 1; f <= files; ++f) {
          TextReader in;
          in.Open(*host, Text("LISTS\\" + std::to_string(f) + ".ADR"), kSortBufferSize);
          while (!in.AtEnd()) {
            in.ReadLine(line);
            out.WriteLine(line);
            out.WriteLine(Text());
            bytes += static_cast<uint32_t>(line.size()) + 4;
            if (bytes > FileSizeLimit) {
              out.Close();
              bytes = 0;
              out.Create(*host, Text("COPIED\\" + std::to_string(++number) + ".SRT"),
                         CreateMode::Exclusive, kSortBufferSize);
            }
          }
          in.Close();
        }
        out.Close();
      }));
    }
    close(keys[0]);
  }
  close(devNull);
  fs::current_path(home);
  fs::remove_all(dir);
  if (write.empty()) return {0, 0, 0};
  return {Median(write), Median(copy), lineReads};
}

}  // namespace
}  // namespace pt

int main() {
  using namespace pt;
  std::printf(
      "Sorting address files, medians of %d runs (target: option / GNU at most 1.3 at 5,120 "
      "records in 25 files and at 100,000 in 255)\n\n",
      kRuns);
  std::printf("%8s %6s | %10s %10s %6s | %10s %10s %6s %10s\n", "records", "files", "option ms",
              "GNU ms", "ratio", "write ms", "copy ms", "ratio", "line reads");
  struct Size {
    int records, files;  // files 0: of about 24,000 bytes, as the converters write them
    bool shortLines;
  };
  const Size sizes[] = {{1000, 0, false}, {2000, 0, false}, {3000, 0, false},   {4000, 0, false},
                        {5120, 0, false}, {5120, 1, false}, {100000, 255, true}};
  for (const auto& [records, fileCount, shortLines] : sizes) {
    const int files = fileCount != 0 ? fileCount : std::max(1, records * kFiles / 5120);
    const WholeRun whole = MeasureWholeRun(records, files, shortLines);
    const WritePhase phase = MeasureWritePhase(records, files, shortLines);
    std::printf("%8d %6d | %10.2f %10.2f %6.2f | %10.2f %10.2f %6.2f %10u\n", records, files,
                whole.option, whole.gnuSort, whole.option / whole.gnuSort, phase.write, phase.copy,
                phase.write / phase.copy, phase.lineReads);
  }
  return 0;
}
