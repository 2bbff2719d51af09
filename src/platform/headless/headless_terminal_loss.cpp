// The test platform's terminal that goes away once the scripted keys are
// used up.
#include "platform/error_line.h"
#include "platform/headless/headless_state.h"

namespace pt {

bool HeadlessPlatform::State::LossArrived() {
  if (!keys.empty() || lossAfterKeys == Loss::None) return false;
  if (lossAfterKeys == Loss::Signal && !rescueWanted) throw ExitRequest{1, true};
  return rescueWanted || lossAfterKeys == Loss::Signal;
}

void HeadlessPlatform::LoseTerminalAfterKeys(bool bySignal) {
  s_->lossAfterKeys = bySignal ? State::Loss::Signal : State::Loss::InputEnded;
}

bool HeadlessPlatform::RescueWanted() const { return s_->rescueWanted; }
const std::string& HeadlessPlatform::ErrorLines() const { return s_->errorLines; }

void HeadlessPlatform::SetRescueWanted(bool on) { s_->rescueWanted = on; }

bool HeadlessPlatform::TerminalLost() { return s_->LossArrived(); }

bool HeadlessPlatform::LostBySignal() const { return s_->lossAfterKeys == State::Loss::Signal; }

void HeadlessPlatform::ExitAfterTerminalLost() {
  throw ExitRequest{1, s_->lossAfterKeys == State::Loss::Signal};
}

void HeadlessPlatform::WriteErrorLine(std::string_view before, const Text& fileName,
                                      std::string_view after) {
  std::string note(before);
  if (!fileName.empty()) {
    Text directory;
    const bool whole = fileName.IndexOf(':') == 1;
    if (!whole && GetCurrentDirectory(0, directory) == kOk) {
      note += directory.str();
      if (note.back() != '\\') note += '\\';
    }
    note += fileName.str();
  }
  note += after;
  s_->errorLines += ErrorLineText(note);
}

}  // namespace pt
