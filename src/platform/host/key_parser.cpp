#include "platform/host/key_parser.h"

#include <string_view>
#include <vector>

#include "platform/ascii.h"
#include "platform/code_page_437.h"
#include "platform/scan_codes.h"

namespace pt {

namespace {

// A control sequence longer than this is no key we know; the rest of it is
// swallowed as it arrives.
constexpr size_t kLongestSequence = 32;

// The second byte of ESC that opens a string: DCS, SOS, OSC, PM and APC.
bool OpensString(char c) { return c == 'P' || c == 'X' || c == ']' || c == '^' || c == '_'; }

bool InSequence(Byte c) { return c >= 0x20 && c <= 0x3F; }  // parameter or intermediate
bool EndsSequence(Byte c) { return c >= 0x40 && c <= 0x7E; }

// The PC scan codes of one key, plain and with Shift, Ctrl and Alt.
struct ScanCodes {
  Byte plain, shift, ctrl, alt;
};

// clang-format off
enum class Key {
  Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete, Center,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, BackTab, Count
};
// clang-format on

constexpr ScanCodes FunctionKey(int n) {
  return {scan::F(n), scan::ShiftF(n), scan::CtrlF(n), scan::AltF(n)};
}

// In the order of Key; Shift leaves the cursor keys as they are.
// clang-format off
constexpr ScanCodes kScanCodes[static_cast<int>(Key::Count)] = {
    {scan::kUp, scan::kUp, scan::kCtrlUp, scan::kAltUp},
    {scan::kDown, scan::kDown, scan::kCtrlDown, scan::kAltDown},
    {scan::kLeft, scan::kLeft, scan::kCtrlLeft, scan::kAltLeft},
    {scan::kRight, scan::kRight, scan::kCtrlRight, scan::kAltRight},
    {scan::kHome, scan::kHome, scan::kCtrlHome, scan::kAltHome},
    {scan::kEnd, scan::kEnd, scan::kCtrlEnd, scan::kAltEnd},
    {scan::kPageUp, scan::kPageUp, scan::kCtrlPageUp, scan::kAltPageUp},
    {scan::kPageDown, scan::kPageDown, scan::kCtrlPageDown, scan::kAltPageDown},
    {scan::kInsert, scan::kInsert, scan::kCtrlInsert, scan::kAltInsert},
    {scan::kDelete, scan::kDelete, scan::kCtrlDelete, scan::kAltDelete},
    {scan::kCenter, scan::kCenter, scan::kCtrlCenter, scan::kCenter},
    FunctionKey(1), FunctionKey(2), FunctionKey(3), FunctionKey(4), FunctionKey(5),
    FunctionKey(6), FunctionKey(7), FunctionKey(8), FunctionKey(9), FunctionKey(10),
    FunctionKey(11), FunctionKey(12),
    {scan::kBackTab, scan::kBackTab, scan::kBackTab, scan::kBackTab},
};
// clang-format on

// Modifier bits as xterm counts them (its parameter minus one).
enum : int { kShift = 1, kAlt = 2, kCtrl = 4 };

Byte ScanFor(Key key, int modifiers) {
  const ScanCodes& s = kScanCodes[static_cast<int>(key)];
  if (modifiers & kAlt) return s.alt;
  if (modifiers & kCtrl) return s.ctrl;
  if (modifiers & kShift) return s.shift;
  return s.plain;
}

// The key of a "CSI n ~" sequence.
// clang-format off
bool TildeKey(int n, Key& key) {
  switch (n) {
    case 1: case 7: key = Key::Home; return true;
    case 2: key = Key::Insert; return true;
    case 3: key = Key::Delete; return true;
    case 4: case 8: key = Key::End; return true;
    case 5: key = Key::PageUp; return true;
    case 6: key = Key::PageDown; return true;
    case 11: case 12: case 13: case 14: case 15:
      key = static_cast<Key>(static_cast<int>(Key::F1) + n - 11);
      return true;
    case 17: case 18: case 19: case 20: case 21:
      key = static_cast<Key>(static_cast<int>(Key::F6) + n - 17);
      return true;
    case 23: key = Key::F11; return true;
    case 24: key = Key::F12; return true;
    default: return false;
  }
}

// The key of a sequence ending in a letter, in CSI and SS3 alike.
bool LetterKey(char final, Key& key) {
  switch (final) {
    case 'A': key = Key::Up; return true;
    case 'B': key = Key::Down; return true;
    case 'C': key = Key::Right; return true;
    case 'D': key = Key::Left; return true;
    case 'H': key = Key::Home; return true;
    case 'F': key = Key::End; return true;
    case 'E': case 'G': key = Key::Center; return true;
    case 'P': key = Key::F1; return true;
    case 'Q': key = Key::F2; return true;
    case 'R': key = Key::F3; return true;
    case 'S': key = Key::F4; return true;
    case 'Z': key = Key::BackTab; return true;
    default: return false;
  }
}
// clang-format on

// Numeric parameters separated by ';' (sub-parameters after ':' are
// ignored); false for private forms such as "?1;2".
bool ParseParameters(std::string_view text, std::vector<int>& values) {
  values.clear();
  if (!text.empty() && (text[0] < '0' || text[0] > ';')) return false;
  int value = -1;
  bool inSub = false;
  for (char c : text) {
    if (c == ';') {
      values.push_back(value);
      value = -1;
      inSub = false;
    } else if (c == ':') {
      inSub = true;
    } else if (c >= '0' && c <= '9') {
      if (!inSub) value = (value < 0 ? 0 : value) * 10 % 100000 + (c - '0');
    } else {
      return false;
    }
  }
  values.push_back(value);
  return true;
}

int Modifiers(const std::vector<int>& params, size_t index) {
  if (index >= params.size() || params[index] < 1) return 0;
  return params[index] - 1;
}

// What one complete sequence stands for: bytes appended to keys, or false
// for a sequence we do not know.
bool DecodeSequence(bool ss3, std::string_view params, char final, int extraModifiers,
                    std::deque<Byte>& keys) {
  std::vector<int> values;
  if (!ParseParameters(params, values)) return false;
  Key key;
  int modifiers = extraModifiers;
  if (ss3) {
    // The keypad in application mode sends its keys as SS3 sequences.
    static constexpr std::string_view kKeypad = "*+,-./0123456789";
    if (final == 'M') {
      keys.push_back(kCr);
      return true;
    }
    if (final == 'X') {
      keys.push_back('=');
      return true;
    }
    if (final >= 'j' && final <= 'y') {
      keys.push_back(static_cast<Byte>(kKeypad[static_cast<size_t>(final - 'j')]));
      return true;
    }
    if (!LetterKey(final, key) || final == 'Z') return false;
    modifiers |= Modifiers(values, values.size() - 1);
  } else if (final == '~' || final == '$' || final == '^' || final == '@') {
    if (values.empty() || !TildeKey(values[0], key)) return false;
    if (final == '~') modifiers |= Modifiers(values, 1);
    if (final == '$') modifiers |= kShift;
    if (final == '^') modifiers |= kCtrl;
    if (final == '@') modifiers |= kCtrl | kShift;
  } else {
    if (!LetterKey(final, key)) return false;
    modifiers |= Modifiers(values, 1);
  }
  keys.push_back(0);
  keys.push_back(ScanFor(key, modifiers));
  return true;
}

}  // namespace

void KeyParser::Feed(const Byte* bytes, size_t count, int64_t nowMs) {
  if (count == 0) return;
  pending_.append(reinterpret_cast<const char*>(bytes), count);
  lastInputMs_ = nowMs;
  Drain(false);
}

void KeyParser::Settle(int64_t nowMs) {
  while (!pending_.empty() || swallowing_ != Swallowing::None) {
    const int64_t wait = MsUntilSettle(nowMs);
    if (wait > 0) break;
    if (pending_.empty()) {
      EndSwallowing();  // its end never came
      break;
    }
    const size_t before = pending_.size();
    Drain(true);
    if (pending_.size() == before) break;
  }
}

Byte KeyParser::TakeKey() {
  if (keys_.empty()) return 0;
  const Byte b = keys_.front();
  keys_.pop_front();
  return b;
}

bool KeyParser::OnlyEscapes() const {
  return pending_.find_first_not_of(static_cast<char>(kEsc)) == std::string::npos;
}

int64_t KeyParser::MsUntilSettle(int64_t nowMs) const {
  if (pending_.empty() && swallowing_ == Swallowing::None) return -1;
  const int64_t limit =
      OnlyEscapes() && swallowing_ == Swallowing::None ? kLoneEscapeMs : kUnfinishedMs;
  const int64_t left = lastInputMs_ + limit - nowMs;
  return left < 0 ? 0 : left;
}

void KeyParser::Drain(bool forceFirst) {
  bool force = forceFirst;
  while (!pending_.empty() && ParseOne(force)) force = false;
}

void KeyParser::EndSwallowing() {
  if (swallowing_ == Swallowing::Sequence) EmitExtended(0);  // as any unknown sequence
  swallowing_ = Swallowing::None;
}

bool KeyParser::Swallow(bool force) {
  const size_t size = pending_.size();
  for (size_t i = 0; i < size; ++i) {
    const Byte c = static_cast<Byte>(pending_[i]);
    if (swallowing_ == Swallowing::Sequence) {
      if (InSequence(c)) continue;
      // A final byte ends it; any other byte breaks it off and is read anew.
      pending_.erase(0, EndsSequence(c) ? i + 1 : i);
      EndSwallowing();
      return true;
    }
    if (c == kBel) {
      pending_.erase(0, i + 1);
      EndSwallowing();
      return true;
    }
    if (c == kEsc) {
      if (i + 1 == size) {
        // Maybe the start of the string terminator: wait for its second byte.
        pending_.erase(0, i);
        if (!force) return false;
        pending_.clear();
        EndSwallowing();
        return true;
      }
      // ESC \ ends the string; another escape breaks it off and is read anew.
      pending_.erase(0, pending_[i + 1] == '\\' ? i + 2 : i);
      EndSwallowing();
      return true;
    }
  }
  pending_.clear();
  if (force) EndSwallowing();
  return force;
}

bool KeyParser::ParseOne(bool force) {
  if (swallowing_ != Swallowing::None) return Swallow(force);
  const Byte c = static_cast<Byte>(pending_[0]);
  if (c == kEsc) return ParseEscape(force);
  if (c >= 0x80) {
    char32_t cp = 0;
    const int used = DecodeUtf8(pending_, cp);
    if (used == 0 && !force) return false;
    Byte b;
    if (used > 0 && Cp437FromCodePoint(cp, b)) {
      if (scan::HasCharacterScan(b)) {
        EmitExtended(scan::Character(b));
      } else {
        Emit(b);
      }
    }
    // An invalid or unfinished character, or one the code page lacks, is
    // dropped: its first byte when invalid, all of it otherwise.
    pending_.erase(0, used > 0 ? static_cast<size_t>(used) : (used == 0 ? pending_.size() : 1));
    return true;
  }
  pending_.erase(0, 1);
  if (c == kDel || c == kBs) {
    Emit(kBs);
  } else if (c == 0) {
    EmitExtended(3);  // Ctrl-@, as the PC keyboard gives it
  } else {
    Emit(c);
  }
  return true;
}

bool KeyParser::ParseEscape(bool force) {
  const size_t size = pending_.size();
  auto loneEscape = [&] {
    Emit(kEsc);
    pending_.erase(0, 1);
    return true;
  };
  if (size == 1) return force ? loneEscape() : false;

  // Esc before a sequence is Alt with that key.
  size_t start = 1;
  int modifiers = 0;
  if (static_cast<Byte>(pending_[1]) == kEsc) {
    if (size == 2) return force ? loneEscape() : false;
    if (pending_[2] != '[' && pending_[2] != 'O') return loneEscape();
    start = 2;
    modifiers = kAlt;
  }
  const char introducer = pending_[start];
  if (start == 1 && OpensString(introducer)) {
    pending_.erase(0, 2);
    swallowing_ = Swallowing::String;
    return Swallow(force);
  }
  if (introducer != '[' && introducer != 'O') return loneEscape();
  const bool ss3 = introducer == 'O';

  auto unknown = [&](size_t consumed) {
    EmitExtended(0);
    pending_.erase(0, consumed);
    return true;
  };
  size_t i = start + 1;

  // The Linux console sends F1-F5 as "Esc [ [ A" to "Esc [ [ E".
  if (!ss3 && i < size && pending_[i] == '[') {
    if (i + 1 >= size) return force ? unknown(size) : false;
    const char f = pending_[i + 1];
    if (f >= 'A' && f <= 'E') {
      EmitExtended(ScanFor(static_cast<Key>(static_cast<int>(Key::F1) + (f - 'A')), modifiers));
      pending_.erase(0, i + 2);
      return true;
    }
    return unknown(i + 2);
  }

  const size_t paramsBegin = i;
  while (i < size && pending_[i] >= 0x30 && pending_[i] <= 0x3F) ++i;
  const size_t paramsEnd = i;
  if (!ss3) {
    // rxvt ends modified keys with '$' (an intermediate byte elsewhere).
    if (i < size && pending_[i] == '$' && paramsEnd > paramsBegin) {
      if (!DecodeSequence(false,
                          std::string_view(pending_).substr(paramsBegin, paramsEnd - paramsBegin),
                          '$', modifiers, keys_))
        EmitExtended(0);
      pending_.erase(0, i + 1);
      return true;
    }
    while (i < size && pending_[i] >= 0x20 && pending_[i] <= 0x2F) ++i;
  }
  if (i >= size) {
    if (force) return unknown(size);
    if (size > kLongestSequence) {
      pending_.clear();
      swallowing_ = Swallowing::Sequence;
    }
    return false;
  }
  const char final = pending_[i];
  if (final < 0x40 || final > 0x7E) return unknown(i);  // broken off by another byte
  const bool plain = ss3 || i == paramsEnd;             // no intermediate bytes
  if (!plain ||
      !DecodeSequence(ss3, std::string_view(pending_).substr(paramsBegin, paramsEnd - paramsBegin),
                      final, modifiers, keys_))
    EmitExtended(0);
  pending_.erase(0, i + 1);
  return true;
}

}  // namespace pt
