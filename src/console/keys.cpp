#include "console/console.h"

namespace pt {

namespace {
// Enter keys answered after the input ended, before the program gives up.
constexpr int kMaxKeysAfterInputEnded = 16;

void EndWhenInputIsGone(Program& p) {
  if (p.platform.KeysAfterInputEnded() > kMaxKeysAfterInputEnded) RestoreAndExit(p, 1);
}

// Every look at the keys, long operations' interrupt checks included, is
// where a terminal that went away is noticed.
bool KeyWaiting(Program& p) {
  const bool waiting = p.platform.KeyWaiting();
  if (p.platform.TerminalLost()) EndForLostTerminal(p);
  return waiting;
}
}  // namespace

bool KeyIsWaiting(Program& p) { return KeyWaiting(p); }

// The second byte is read only after a 0, so an extended key is consumed
// whole while a key typed ahead stays for the next read.
void ReadKeyPair(Program& p, Byte& first, Byte& second) {
  if (!KeyWaiting(p)) return;
  first = p.platform.ReadKeyByte();
  EndWhenInputIsGone(p);
  if (first == 0 && p.platform.KeyWaiting()) second = p.platform.ReadKeyByte();
}

void WaitKeyPair(Program& p, Byte& first, Byte& second) {
  while (!KeyWaiting(p)) p.platform.WaitForKey();
  ReadKeyPair(p, first, second);
}

void WaitAnyKey(Program& p) {
  Byte first = 0, second = 0;
  WaitKeyPair(p, first, second);
}

}  // namespace pt
