#include <fcntl.h>
#include <malloc.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/command_runs.h"
#include "frame/frame.h"
#include "platform/code_page_437.h"
#include "platform/error_line.h"
#include "platform/host/host_platform.h"

int main(int argc, char** argv) {
  // A PDF page's drawing takes some hundred KB and gives them back: at the
  // heap's top glibc would hand them to the system and take them again for
  // every page (17.7 s of system time in a 63 s run of 60,000 mailers).
  mallopt(M_TRIM_THRESHOLD, 4 << 20);
  std::vector<pt::Text> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(pt::HostArgument(argv[i]));
  // Answered before the terminal is taken over.
  if (const std::string_view answer = pt::CommandLineAnswer(arguments); !answer.empty()) {
    const bool written = std::fwrite(answer.data(), 1, answer.size(), stdout) == answer.size();
    if (written && std::fflush(stdout) == 0) return 0;
    const std::string line =
        pt::ErrorLineText(std::string("standard output: ") + std::strerror(errno) + " (code 160)");
    std::fwrite(line.data(), 1, line.size(), stderr);
    return 1;
  }
  if (const std::string error = pt::CommandLineUsageError(arguments); !error.empty()) {
    const std::string text = pt::Cp437ToUtf8(error);
    std::fwrite(text.data(), 1, text.size(), stderr);
    return 2;
  }
  const pt::CommandRun command = pt::CommandRunOf(arguments);
  std::unique_ptr<pt::Platform> platform;
  if (command == pt::CommandRun::Convert || command == pt::CommandRun::Sort) {
    // A script's conversion or sort shows no screen: its dialogs speak to
    // nobody, and standard output carries only its own lines.
    const int nowhere = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nowhere < 0) {
      const std::string line =
          pt::ErrorLineText(std::string("/dev/null: ") + std::strerror(errno) + " (code 2)");
      std::fwrite(line.data(), 1, line.size(), stderr);
      return 1;
    }
    pt::HostOptions options;
    options.inputFd = nowhere;
    options.outputFd = nowhere;
    options.fullScreen = false;
    platform = pt::MakeHostPlatform(options);
  } else {
    platform = pt::MakeHostPlatform();
  }
  auto program = std::make_unique<pt::Program>(*platform);
  pt::RunProgram(*program, arguments);
}
