// The check for a key typed to stop a long operation.
#include "address_output/address_output.h"

namespace pt {

bool UserInterruptedIfKeyWaits(Program& p) {
  if (!KeyIsWaiting(p)) return false;
  DropWaitingKeys(p);
  NoteOptionFailure(p, "standard input: stopped by a key typed while the run went on (code " +
                           std::to_string(kGeneralFailure) + ")");
  Write(p, "User interrupt! ");
  Write(p, PressAnyKeyText);
  WaitAnyKey(p);
  return true;
}

}  // namespace pt
