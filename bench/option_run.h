#pragma once
// One run of a menu option on the host platform in stream mode, its keys on
// a pipe and its screen into /dev/null, into a fresh OUT folder of dir: the
// seconds the option itself takes.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_timing.h"
#include "console/console.h"
#include "platform/host/host_platform.h"
#include "program.h"

namespace pt {

template <typename Option>
inline double TimeOptionRun(const std::filesystem::path& dir, const std::string& keys,
                            Option option) {
  std::filesystem::remove_all(dir / "OUT");
  std::filesystem::create_directories(dir / "OUT");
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
    option(p);
    seconds = Seconds(Clock::now() - start);
  }
  close(in[0]);
  close(out);
  return seconds;
}

}  // namespace pt
