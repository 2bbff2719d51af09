#include <cstdlib>

#include "console/console.h"

namespace pt {

uint16_t SaveVideoMode(Program& p) { return p.platform.VideoMode(); }

void RestoreVideoMode(Program& p, uint16_t mode) {
  p.platform.SetVideoMode(static_cast<Byte>(mode & 0xFF));
}

void ReadCursorShape(Program& p, Byte& start, Byte& end) { p.platform.ReadCursorShape(start, end); }

void SetCursorShape(Program& p, Byte start, Byte end) { p.platform.SetCursorShape(start, end); }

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

[[noreturn]] void EndForLostTerminal(Program& p) {
  bool (*rescue)(Program&) = p.RescueText;
  p.RescueText = nullptr;  // once only
  if (rescue != nullptr && rescue(p)) RestoreAndExit(p, 1);
  RestoreStartState(p);
  p.platform.ExitAfterTerminalLost();
  std::abort();
}

}  // namespace pt
