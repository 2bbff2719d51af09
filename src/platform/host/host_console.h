#pragma once
// The host's console: how the program's screen is shown and its keys are
// read. One of two kinds is chosen at start: the full screen on the
// process's own terminal, or stream mode (plain input bytes and text output).
#include <memory>

#include "platform/host/host_platform.h"
#include "platform/platform.h"

namespace pt {

// What the program has put on its screen: video memory, the cursor's place
// and its BIOS shape.
struct HostScreenState {
  Byte video[kVideoBytes];
  int cursorColumn = 1, cursorRow = 1;
  Byte cursorStart = 6, cursorEnd = 7;
};

class HostConsole {
 public:
  virtual ~HostConsole() = default;

  // The screen changed (the cursor moves after every write).
  virtual void ScreenChanged() {}
  virtual void Beep() {}
  // A character as the console writes it; only stream mode shows it.
  virtual void StreamOutput(Byte) {}
  virtual void StreamOutputRun(const Byte*, uint32_t) {}
  // Sends what stream mode has gathered; the host's error number of the
  // first write that failed, or 0 (the screen never fails).
  virtual void FlushOutput() {}
  virtual int OutputError() const { return 0; }
  // Whether the screen is shown: the full screen's, not stream mode's.
  virtual bool ShowsScreen() const { return true; }

  virtual bool KeyWaiting() = 0;
  virtual void WaitForKey() = 0;
  // Whether the keys are answers typed ahead (a script), which no long
  // operation takes for an interruption.
  virtual bool KeysAreTypedAhead() const { return false; }
  // The next key byte, waiting for it; once the input has ended every key is
  // Enter, so that a script that ends early still leaves the program.
  Byte ReadKeyByte();
  int KeysAfterInputEnded() const { return keysAfterEnd_; }
  virtual bool InputEnded() const = 0;
  // The terminal's input has ended or failed (the full screen only: in
  // stream mode the end of the input is a script's normal end).
  virtual bool InputLost() const { return false; }

  // Around a child program's run: the terminal as the user had it, then
  // ours again.
  virtual void HandOver() = 0;
  virtual void TakeBack() {}
  // Gives the terminal back and sends what is still unwritten.
  virtual void Close() = 0;

 protected:
  // Waits for a key: false once the input has ended with no key left.
  virtual bool NextKey(Byte& key) = 0;

 private:
  int keysAfterEnd_ = 0;
};

// The full screen when the options ask for it and the keys and output are
// the process's own terminal and it can be used; stream mode otherwise.
std::unique_ptr<HostConsole> MakeHostConsole(const HostOptions& options,
                                             const HostScreenState& screen);

}  // namespace pt
