#pragma once
// A crash still keeps the text: the handler of a crash signal writes what
// the rescue set here gives to its file, with the calls a signal handler
// may make, and leaves the line that says where it went.
#include <string>

#include "platform/platform.h"

namespace pt {

// From the program's normal course: what to write, and the file's full
// host path (.1 to .999 added when it is taken). Null: nothing.
void SetCrashRescueTarget(const CrashRescue* rescue, const std::string& hostPath);
// In the crash handler, once: writes the file and leaves its line with the
// error lines. Safe in a signal handler.
void WriteCrashRescue();

}  // namespace pt
