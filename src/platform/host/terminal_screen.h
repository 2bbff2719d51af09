#pragma once
// The full-screen presenter: the 80 x 25 video memory drawn through
// ncursesw at the terminal's top-left, in the code page 437 glyphs. A
// terminal of 24 rows shows 24 of the 25, following the cursor.
#include <array>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace pt {

enum class CursorLook { Hidden, Normal, Insert };

// The look of a BIOS cursor shape: four or more scan lines is the insert
// block, a start line with bit 5 set hides it.
CursorLook CursorLookOf(Byte start, Byte end);

class TerminalScreen {
 public:
  // Takes over the terminal on standard input and output; null, with the
  // reason in why, when it cannot be used.
  static std::unique_ptr<TerminalScreen> Open(std::string& why);
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;
  ~TerminalScreen();

  // Gives the terminal back as it was found; nothing after this.
  void Close();
  // Draws what changed and puts the cursor; a resize draws everything.
  void Show(const Byte* video, int column, int row, CursorLook look);
  void Bell();
  // While the notice of a too small terminal stands, keys wait unseen.
  bool TooSmall() const { return tooSmall_; }
  // For a child program: the terminal as the user had it, then ours again.
  void HandOver();
  void TakeBack();

 private:
  TerminalScreen() = default;
  void FitToTerminal();
  void ShowTooSmall();
  void ShowCursorLook(int visibility);

  struct ScreenHandle;
  std::unique_ptr<ScreenHandle> handle_;
  std::array<Byte, kVideoBytes> shown_{};
  bool shownValid_ = false;
  int shownTop_ = 0;  // the index of the first screen row shown
  bool handedOver_ = false;
  bool tooSmall_ = false;
  bool noticeShown_ = false;
  int cursorVisibility_ = -1;
  bool cursorUnknown_ = false;
};

}  // namespace pt
