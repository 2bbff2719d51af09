#pragma once
// Turns the raw bytes a terminal sends into the key bytes of a PC keyboard:
// escape sequences become one extended key (0 and a scan code), UTF-8 becomes
// code page 437. Strings the terminal sends (OSC, DCS and the like, answers
// rather than keys) are swallowed whole, as is a control sequence of any
// length, so no part of one arrives as typed keys. Pure: the caller feeds
// bytes and tells the time.
#include <cstdint>
#include <deque>
#include <string>

#include "platform/text.h"

namespace pt {

class KeyParser {
 public:
  // An Esc with nothing after it for this long is the Esc key.
  static constexpr int64_t kLoneEscapeMs = 25;
  // A sequence or character already begun gets this long for its rest.
  static constexpr int64_t kUnfinishedMs = 250;

  void Feed(const Byte* bytes, size_t count, int64_t nowMs);
  // Lets time pass: input that waited too long for its rest is settled.
  void Settle(int64_t nowMs);

  bool HasKey() const { return !keys_.empty(); }
  Byte TakeKey();
  // Milliseconds until Settle may settle waiting input; -1 when none waits.
  int64_t MsUntilSettle(int64_t nowMs) const;

 private:
  // Parses one key from the front of pending_; false when it needs more
  // bytes (unless force, which settles what is there).
  bool ParseOne(bool force);
  bool ParseEscape(bool force);
  // Inside a string or an overlong control sequence: drops what belongs to
  // it; false when it needs more bytes.
  bool Swallow(bool force);
  void EndSwallowing();
  void Emit(Byte b) { keys_.push_back(b); }
  void EmitExtended(Byte scan) {
    keys_.push_back(0);
    keys_.push_back(scan);
  }
  void Drain(bool forceFirst);
  bool OnlyEscapes() const;

  std::deque<Byte> keys_;
  std::string pending_;
  // What is being swallowed across reads: its start has been dropped already.
  enum class Swallowing { None, String, Sequence } swallowing_ = Swallowing::None;
  int64_t lastInputMs_ = 0;
};

}  // namespace pt
