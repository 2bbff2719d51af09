#pragma once
// The real platform: a terminal (full-screen through ncursesw, or stream
// mode when standard input or output is not a terminal) and POSIX files.
#include <memory>

#include "platform/platform.h"

namespace pt {

struct HostOptions {
  int inputFd = 0;   // keys
  int outputFd = 1;  // stream-mode output
  // Use the full screen when the keys and the output are this process's
  // own terminal.
  bool fullScreen = true;
};

// Builds the host platform and takes over the terminal; its destructor and
// Exit give the terminal back as it was.
std::unique_ptr<Platform> MakeHostPlatform();
std::unique_ptr<Platform> MakeHostPlatform(const HostOptions& options);

// A command-line argument (UTF-8, as the shell passes it) in the program's
// code page 437.
Text HostArgument(const char* argument);

}  // namespace pt
