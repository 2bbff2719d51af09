#include "platform/host/host_console.h"

#include <unistd.h>

#include <string>

#include "platform/ascii.h"
#include "platform/error_line.h"
#include "platform/host/error_lines.h"
#include "platform/host/full_screen_console.h"
#include "platform/host/stream_console.h"
#include "platform/host/terminal_screen.h"

namespace pt {

Byte HostConsole::ReadKeyByte() {
  Byte key = 0;
  if (NextKey(key)) return key;
  ++keysAfterEnd_;
  return kCr;
}

std::unique_ptr<HostConsole> MakeHostConsole(const HostOptions& options,
                                             const HostScreenState& screen) {
  const bool ownTerminal = options.inputFd == STDIN_FILENO && options.outputFd == STDOUT_FILENO &&
                           isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  if (options.fullScreen && ownTerminal) {
    std::string why;
    if (std::unique_ptr<TerminalScreen> terminal = TerminalScreen::Open(why))
      return std::make_unique<FullScreenConsole>(std::move(terminal), options.inputFd, screen);
    WriteErrorLineText(
        ErrorLineText(why + "; running in stream mode (keys are plain input bytes)"));
  }
  return std::make_unique<StreamConsole>(options.inputFd, options.outputFd);
}

}  // namespace pt
