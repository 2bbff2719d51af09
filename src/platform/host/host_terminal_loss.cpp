// The host's side of a terminal that goes away while the program wants to
// save its text: the signal noted, the input lost, the end and its note.
#include <cstdio>
#include <cstdlib>

#include "platform/code_page_437.h"
#include "platform/host/host_paths.h"
#include "platform/host/host_platform_impl.h"
#include "platform/host/terminal_loss.h"

namespace pt {

void HostPlatform::SetRescueWanted(bool on) {
  rescueWanted_ = on;
  DeferEndingSignals(on);
}

bool HostPlatform::TerminalLost() {
  return DeferredEndingSignal() != 0 || (rescueWanted_ && console_->InputLost());
}

void HostPlatform::ExitAfterTerminalLost() {
  Shutdown();
  std::fflush(nullptr);
  EndByDeferredSignal();
}

void HostPlatform::NoteAtExit(std::string_view words, const Text& fileName) {
  std::string note = Cp437ToUtf8(words);
  if (!fileName.empty()) {
    HostPath host;
    note += names_.ResolvePath(fileName, host) == kOk ? host.Full() : Cp437ToUtf8(fileName.view());
  }
  exitNotes_.push_back(note + "\n");
}

}  // namespace pt
