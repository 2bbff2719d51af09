#pragma once
// The console without a full screen (a script, a pipe, cron): keys are the
// bytes of the input, one key a byte; what the program writes goes to the
// output as UTF-8 text in the order written.
#include <string>
#include <vector>

#include "platform/host/host_console.h"

namespace pt {

class StreamConsole : public HostConsole {
 public:
  StreamConsole(int inputFd, int outputFd) : input_(inputFd), output_(outputFd) {}

  // A character as its glyph; CR, LF, BS and BEL as themselves. (The bell
  // goes out with the text, so Beep has nothing to add.)
  void StreamOutput(Byte c) override;
  void StreamOutputRun(const Byte* bytes, uint32_t count) override;
  bool ShowsScreen() const override { return false; }
  // True at the end of the input too: then every key is Enter.
  bool KeyWaiting() override;
  void WaitForKey() override;
  bool KeysAreTypedAhead() const override { return true; }
  bool InputEnded() const override { return ended_ && !HasByte(); }
  void FlushOutput() override { Flush(); }
  int OutputError() const override { return outputError_; }
  void HandOver() override { Flush(); }
  void Close() override { Flush(); }

 protected:
  bool NextKey(Byte& key) override;

 private:
  void Append(Byte c);
  void Flush();
  bool HasByte() const { return next_ < pending_.size(); }
  void Fill(int timeoutMs);

  int input_;
  int output_;
  std::string written_;
  bool outputGone_ = false;
  int outputError_ = 0;
  std::vector<Byte> pending_;
  size_t next_ = 0;
  bool ended_ = false;
};

}  // namespace pt
