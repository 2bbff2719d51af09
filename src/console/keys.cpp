#include "console/console.h"

namespace pt {

namespace {
// Enter keys answered after the input ended, before the program gives up.
constexpr int kMaxKeysAfterInputEnded = 16;

void EndWhenInputIsGone(Program& p) {
  if (p.platform.KeysAfterInputEnded() > kMaxKeysAfterInputEnded) RestoreAndExit(p, 1);
}
}  // namespace

bool KeyIsWaiting(Program& p) { return p.platform.KeyWaiting(); }

// The second byte is read only after a 0, so an extended key is consumed
// whole while a key typed ahead stays for the next read.
void ReadKeyPair(Program& p, Byte& first, Byte& second) {
  if (!p.platform.KeyWaiting()) return;
  first = p.platform.ReadKeyByte();
  EndWhenInputIsGone(p);
  if (first == 0 && p.platform.KeyWaiting()) second = p.platform.ReadKeyByte();
}

void WaitKeyPair(Program& p, Byte& first, Byte& second) {
  while (!p.platform.KeyWaiting()) p.platform.WaitForKey();
  ReadKeyPair(p, first, second);
}

}  // namespace pt
