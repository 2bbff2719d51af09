#pragma once
// Nothing typed is lost when the terminal goes away: while the editor runs,
// a text that changed since it was started, loaded or saved is written, as
// ^KS writes it, to PARCELTRON.SAV (or .SAV.1, .SAV.2, ...; never over a
// file) in the directory the program was started in.
#include <cstdint>

#include "program.h"

namespace pt {

// From the editor's start to its end: the text is rescued if it changed.
void StartTextRescue(Program& p);
void StopTextRescue(Program& p);
// The text as it now stands counts as unchanged (after a load or a save).
void KeepTextAsUnchanged(Program& p);

// While the text buffer serves another use, the edit text (as ^KS would
// write it) is kept in a copy: while this lives, the copy is what a lost
// terminal rescues.
class RescueFromCopy final : public LostTerminalRescue {
 public:
  RescueFromCopy(Program& p, const Byte* text, uint32_t length);
  ~RescueFromCopy() override;
  RescueFromCopy(const RescueFromCopy&) = delete;
  RescueFromCopy& operator=(const RescueFromCopy&) = delete;
  bool Rescue(Program& p) override;

 private:
  Program& p_;
  LostTerminalRescue* outer_;
  const Byte* text_;
  uint32_t length_;
};

}  // namespace pt
