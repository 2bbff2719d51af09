// The host's side of a terminal that goes away while the program wants to
// save its text: the signal noted, the input lost, the end and its note.
#include <cstdio>
#include <cstdlib>

#include "platform/code_page_437.h"
#include "platform/error_line.h"
#include "platform/host/crash_rescue.h"
#include "platform/host/error_lines.h"
#include "platform/host/host_paths.h"
#include "platform/host/host_platform_impl.h"
#include "platform/host/terminal_guard.h"
#include "platform/host/terminal_loss.h"

namespace pt {

void HostPlatform::SetRescueWanted(bool on) {
  rescueWanted_ = on;
  DeferEndingSignals(on);
}

bool HostPlatform::TerminalLost() {
  return DeferredEndingSignal() != 0 || (rescueWanted_ && console_->InputLost());
}

bool HostPlatform::LostBySignal() const { return DeferredEndingSignal() != 0; }

void HostPlatform::SetCrashRescue(const CrashRescue* rescue, const Text& fileName) {
  HostPath host;
  if (rescue == nullptr || names_.ResolvePath(fileName, host) != kOk) {
    SetCrashRescueTarget(nullptr, "");
    return;
  }
  InstallTerminalGuard();
  SetCrashRescueTarget(rescue, host.Full());
}

void HostPlatform::ExitAfterTerminalLost() {
  Shutdown();
  std::fflush(nullptr);
  EndByDeferredSignal();
}

void HostPlatform::WriteErrorLine(std::string_view before, const Text& fileName,
                                  std::string_view after) {
  std::string words = Cp437ToUtf8(before);
  if (!fileName.empty()) {
    HostPath host;
    words += names_.ResolvePath(fileName, host) == kOk ? host.Full() : Cp437ToUtf8(fileName.view());
  }
  words += Cp437ToUtf8(after);
  WriteErrorLineText(ErrorLineText(words));
}

bool HostPlatform::WriteOutputLine(std::string_view line) {
  const std::string text = Cp437ToUtf8(line) + "\n";
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return std::fflush(stdout) == 0 && written;
}

}  // namespace pt
