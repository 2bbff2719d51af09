/*
 * Holds long file work until the target drive has enough free space and lets a key press stop it;
 * a stop is false from EnsureFreeSpace but true from UserInterrupted, and closing files is left to
 * the caller.
 */
#include "sort/pending_output.h"

#include "platform/ascii.h"

namespace pt {

void WipeRow(Program& p) {
  WriteChar(p, kCr);
  Write(p, BlankLineText);
  WriteChar(p, kCr);
}

bool EnsureFreeSpace(Program& p, const Text& targetDirectory,
                     const std::optional<Text>& progressText, bool clearBeforePrompt) {
  Byte drive = 0;
  // "c:\OUT\" gives drive 3; a name without a drive letter leaves 0.
  if (targetDirectory.size() >= 2 && targetDirectory.IndexOf(':') == 1)
    drive = static_cast<Byte>(AsciiUpper(targetDirectory[0]) - 'A' + 1);
  for (;;) {
    const int32_t free = p.platform.FreeSpace(drive);
    // Tested before the limit, since -1 would otherwise pass for a full disk.
    if (free == -1) {
      SavedPosition unused;
      ShowMessage(p, Text("DISK ACCESS ERROR"), ClearBefore | ShowText | WaitKey, unused);
      return false;
    }
    if (free >= MinimumFreeSpace) return true;
    if (clearBeforePrompt) ClearArea(p);
    WipeRow(p);
    Write(p, TitlePrefix);
    Write(p, "INSUFFICIENT SPC ON ");
    Write(p, DriveName(targetDirectory));
    Write(p, " DRV. CHG DSK & [cr]|(C)ONT/(Q)UIT?");
    if (AskChoice(p, Text(), Text("\rCcQq")) == 'Q') return false;
    if (progressText) {
      WipeRow(p);
      Write(p, *progressText);
      Write(p, PleaseWaitText);
    }
  }
}

bool UserInterrupted(Program& p) {
  if (!KeyIsWaiting(p)) return false;
  // Empties the key queue, so that the wait below needs a fresh key.
  while (KeyIsWaiting(p)) {
    Byte first = 0, second = 0;
    ReadKeyPair(p, first, second);
  }
  Write(p, "User interrupt! ");
  Write(p, PressAnyKeyText);
  Byte first = 0, second = 0;
  WaitKeyPair(p, first, second);
  return true;
}

}  // namespace pt
