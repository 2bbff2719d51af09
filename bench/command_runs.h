#pragma once
// Whole commands timed as a user runs them, and the pages of a PDF they
// wrote: what the PDF and label benchmarks measure with.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_timing.h"

extern char** environ;

namespace pt {

struct CommandOutcome {
  double seconds = 0;
  long peakKilobytes = 0;
};

// Runs a shell command line in dir (its output thrown away): the time until
// it ended and the largest resident set of its processes. A command that
// fails ends the benchmark.
inline CommandOutcome TimeCommand(const std::string& command, const std::filesystem::path& dir) {
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    execl("/bin/sh", "sh", "-c", ("{ " + command + "; } </dev/null >/dev/null 2>&1").c_str(),
          nullptr);
    _exit(127);
  }
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  const double seconds = Seconds(Clock::now() - start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "'%s' ended with status %d\n", command.c_str(), status);
    std::exit(2);
  }
  return {seconds, usage.ru_maxrss};
}

// Runs argv (a program and its arguments, no shell between) in dir with
// standard input from inputFile and standard output thrown away: the time
// until it ended and its largest resident set. A program that fails ends
// the benchmark.
inline CommandOutcome TimeProgram(const std::vector<std::string>& argv,
                                  const std::filesystem::path& dir,
                                  const std::filesystem::path& inputFile) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inputFile.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  const auto start = Clock::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) {
    std::fprintf(stderr, "cannot start %s\n", args[0]);
    std::exit(2);
  }
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  const double seconds = Seconds(Clock::now() - start);
  posix_spawn_file_actions_destroy(&actions);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s %s ended with status %d\n", args[0], argv.size() > 1 ? args[1] : "",
                 status);
    std::exit(2);
  }
  return {seconds, usage.ru_maxrss};
}

// The pages pdfinfo counts in a PDF.
inline long PdfPageCount(const std::filesystem::path& pdf) {
  const std::string command = "pdfinfo '" + pdf.string() + "'";
  FILE* f = popen(command.c_str(), "r");
  char line[256];
  long pages = 0;
  while (f != nullptr && std::fgets(line, sizeof line, f) != nullptr)
    if (std::sscanf(line, "Pages: %ld", &pages) == 1) break;
  if (f != nullptr) pclose(f);
  return pages;
}

}  // namespace pt
