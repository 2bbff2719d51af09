// Every end of the program goes through here (the quit answer, the end of a
// run, an unattended error, input that has run dry, a lost terminal), so the
// screen, the cursor and the current directory are always left as they were
// found.
#include <cstdlib>
#include <string>

#include "console/console.h"

namespace pt {

namespace {

void RestoreStartState(Program& p) {
  RestoreVideoMode(p, p.SavedVideoMode);
  SetCursorShape(p, p.SavedCursorShape[0], p.SavedCursorShape[1]);
  if (!p.StartDirectory.empty()) p.platform.ChangeDirectory(p.StartDirectory);
}

}  // namespace

[[noreturn]] void RestoreAndExit(Program& p, int code) {
  RestoreStartState(p);
  p.platform.Exit(code);
  std::abort();  // Exit never returns
}

[[noreturn]] void ExitWithErrorLine(Program& p, std::string_view what, int exitCode) {
  p.platform.WriteErrorLine(what);
  RestoreAndExit(p, exitCode);
}

[[noreturn]] void EndForLostTerminal(Program& p) {
  if (!p.platform.LostBySignal())
    p.platform.WriteErrorLine(
        "standard input: the keys ended while the program waited for one (code " +
        std::to_string(kReadPastEnd) + ")");
  LostTerminalRescue* rescue = p.rescue;
  p.rescue = nullptr;  // once only
  if (rescue != nullptr && rescue->Rescue(p)) RestoreAndExit(p, 1);
  RestoreStartState(p);
  p.platform.ExitAfterTerminalLost();
  std::abort();
}

}  // namespace pt
