// Every end of the program goes through here (the quit answer, the end of a
// run, an unattended error, input that has run dry), so the screen, the
// cursor and the current directory are always left as they were found.
#include <cstdlib>

#include "console/console.h"

namespace pt {

[[noreturn]] void RestoreAndExit(Program& p, int code) {
  RestoreVideoMode(p, p.SavedVideoMode);
  SetCursorShape(p, p.SavedCursorShape[0], p.SavedCursorShape[1]);
  if (!p.StartDirectory.empty()) p.platform.ChangeDirectory(p.StartDirectory);
  p.platform.Exit(code);
  std::abort();  // Exit never returns
}

}  // namespace pt
