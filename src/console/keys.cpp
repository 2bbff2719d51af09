#include "console/console.h"
#include "platform/scan_codes.h"

namespace pt {

namespace {
// Enter keys answered after the input ended, before the program gives up.
constexpr int kMaxKeysAfterInputEnded = 16;

// In the editor no Enter made up after the end may change the text: the
// first one ends the program, the text rescued.
void EndWhenInputIsGone(Program& p) {
  const int limit = p.rescue != nullptr ? 0 : kMaxKeysAfterInputEnded;
  if (p.platform.KeysAfterInputEnded() > limit) EndForLostTerminal(p);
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
std::optional<Key> PollKey(Program& p) {
  if (!KeyWaiting(p)) return std::nullopt;
  Key key;
  key.code = p.platform.ReadKeyByte();
  EndWhenInputIsGone(p);
  if (key.code == 0 && p.platform.KeyWaiting()) key.scan = p.platform.ReadKeyByte();
  // The characters of codes 1 to 31 are keys with those codes; their scan
  // tells them from the control keys.
  if (key.code == 0) key.code = scan::CodeOfCharacter(key.scan);
  return key;
}

Key ReadKey(Program& p) {
  while (!KeyWaiting(p)) p.platform.WaitForKey();
  return *PollKey(p);
}

void DropWaitingKeys(Program& p) {
  // Only what waits: at the end of the input no Enter is made up for it.
  while (KeyWaiting(p) && !p.platform.InputEnded()) PollKey(p);
}

void WaitAnyKey(Program& p) { ReadKey(p); }

}  // namespace pt
