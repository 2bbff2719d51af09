#include "console/console.h"

namespace pt {

uint16_t SaveVideoMode(Program& p) { return p.platform.VideoMode(); }

void RestoreVideoMode(Program& p, uint16_t mode) {
  p.platform.SetVideoMode(static_cast<Byte>(mode & 0xFF));
}

void ReadCursorShape(Program& p, Byte& start, Byte& end) { p.platform.ReadCursorShape(start, end); }

void SetCursorShape(Program& p, Byte start, Byte end) { p.platform.SetCursorShape(start, end); }

}  // namespace pt
