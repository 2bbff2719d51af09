#pragma once
// The console on the process's own terminal: the program's screen drawn
// through the terminal screen, keys from the terminal's bytes through the
// key parser, and a poll loop that also wakes for a resize or a return from
// a stop.
#include <cstdint>
#include <memory>

#include "platform/host/host_console.h"
#include "platform/host/key_parser.h"
#include "platform/host/terminal_screen.h"

namespace pt {

class FullScreenConsole : public HostConsole {
 public:
  FullScreenConsole(std::unique_ptr<TerminalScreen> terminal, int inputFd,
                    const HostScreenState& screen)
      : terminal_(std::move(terminal)), input_(inputFd), screen_(screen) {}

  void ScreenChanged() override { ShowIfDue(); }
  void Beep() override { terminal_->Bell(); }
  bool KeyWaiting() override;
  void WaitForKey() override;
  void HandOver() override;
  void TakeBack() override;
  void Close() override { terminal_->Close(); }
  bool InputLost() const override { return inputEnded_; }
  bool InputEnded() const override { return inputEnded_ && !keys_.HasKey(); }

 protected:
  bool NextKey(Byte& key) override;

 private:
  void Show();
  void ShowIfDue();
  // Reads what the terminal has sent, waiting at most timeoutMs (-1: until
  // something happens).
  void PumpTerminal(int timeoutMs);

  std::unique_ptr<TerminalScreen> terminal_;
  KeyParser keys_;
  int input_;
  bool inputEnded_ = false;
  int64_t lastShownMs_ = 0;
  const HostScreenState& screen_;
};

}  // namespace pt
