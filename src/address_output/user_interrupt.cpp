// The check for a key typed to stop a long operation.
#include "address_output/address_output.h"

namespace pt {

bool UserInterrupted(Program& p) {
  if (!p.platform.KeyMayBeWaiting() || !KeyIsWaiting(p)) return false;
  DropWaitingKeys(p);
  Write(p, "User interrupt! ");
  Write(p, PressAnyKeyText);
  WaitAnyKey(p);
  return true;
}

}  // namespace pt
