#pragma once
// The real platform: a terminal (full-screen through ncursesw, or stream
// mode when standard input or output is not a terminal) and POSIX files.
#include <memory>

#include "platform/platform.h"

namespace pt {

// Builds the host platform and takes over the terminal; its destructor and
// Exit give the terminal back as it was.
std::unique_ptr<Platform> MakeHostPlatform();

}  // namespace pt
