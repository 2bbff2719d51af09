#pragma once
// A text: up to 255 single-byte characters (code page 437) with a length,
// cut to its maximum on every assignment and append so no cut is forgotten.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace pt {

using Byte = unsigned char;

class Text {
 public:
  static constexpr int kMaxLength = 255;

  Text() = default;
  Text(const char* s) { Assign(std::string_view(s)); }
  Text(std::string_view s) { Assign(s); }
  Text(const std::string& s) { Assign(std::string_view(s)); }
  Text(const Text& other) = default;

  // A text that holds at most maxLength characters (1 to 255).
  static Text WithMax(int maxLength);
  static Text OfChar(Byte c) {
    Text t;
    t.push_back(c);
    return t;
  }

  // Assignment keeps this text's own maximum and cuts to it.
  Text& operator=(const Text& other);
  Text& operator=(std::string_view s) {
    Assign(s);
    return *this;
  }
  Text& operator=(const char* s) {
    Assign(std::string_view(s));
    return *this;
  }

  int size() const { return length_; }
  int length() const { return length_; }
  int max() const { return max_; }
  bool empty() const { return length_ == 0; }
  void clear() { length_ = 0; }

  // Zero-based access; callers keep within size().
  Byte operator[](int i) const { return data_[i]; }
  Byte& operator[](int i) { return data_[i]; }
  Byte back() const { return data_[length_ - 1]; }
  const Byte* data() const { return data_; }

  // Appending past the maximum drops what does not fit.
  Text& push_back(Byte c);
  Text& Append(const Text& t);
  Text& Append(std::string_view s);
  Text& operator+=(const Text& t) { return Append(t); }
  Text& operator+=(std::string_view s) { return Append(s); }
  Text& operator+=(const char* s) { return Append(std::string_view(s)); }
  Text& operator+=(Byte c) { return push_back(c); }

  // Inserts at zero-based position pos (0..size()); the end is cut.
  void Insert(int pos, const Text& t);
  // Removes up to count characters from zero-based pos.
  void Erase(int pos, int count);
  // Cuts to at most n characters.
  void Truncate(int n);
  // Up to count characters from zero-based pos.
  Text Sub(int pos, int count) const;
  // Zero-based position of the first occurrence of t, or -1.
  int Find(const Text& t, int from = 0) const;
  // Zero-based position of c, or -1.
  int IndexOf(Byte c) const;
  bool Contains(Byte c) const { return IndexOf(c) >= 0; }

  std::string_view view() const {
    return std::string_view(reinterpret_cast<const char*>(data_), length_);
  }
  std::string str() const { return std::string(view()); }

  friend bool operator==(const Text& a, const Text& b) { return a.view() == b.view(); }
  friend bool operator==(const Text& a, const char* b) { return a.view() == std::string_view(b); }
  friend bool operator==(const Text& a, std::string_view b) { return a.view() == b; }

 private:
  void Assign(std::string_view s);

  Byte data_[kMaxLength] = {};
  uint8_t length_ = 0;
  uint8_t max_ = kMaxLength;
};

// The small members every text operation goes through, here so that they
// are inlined in the converters' per-character loops.
inline Text& Text::operator=(const Text& other) {
  if (this != &other) {
    length_ = static_cast<uint8_t>(std::min<int>(other.length_, max_));
    std::memcpy(data_, other.data_, length_);
  }
  return *this;
}

inline void Text::Assign(std::string_view s) {
  length_ = static_cast<uint8_t>(std::min<size_t>(s.size(), max_));
  if (length_ > 0) std::memcpy(data_, s.data(), length_);  // an empty view may hold no pointer
}

inline Text& Text::push_back(Byte c) {
  if (length_ < max_) data_[length_++] = c;
  return *this;
}

inline Text& Text::Append(std::string_view s) {
  const size_t room = static_cast<size_t>(max_ - length_);
  const size_t n = std::min(room, s.size());
  if (n > 0) std::memcpy(data_ + length_, s.data(), n);
  length_ = static_cast<uint8_t>(length_ + n);
  return *this;
}

inline void Text::Truncate(int n) {
  if (n < 0) n = 0;
  if (n < length_) length_ = static_cast<uint8_t>(n);
}

Text operator+(const Text& a, const Text& b);
Text operator+(const Text& a, std::string_view b);
inline Text operator+(const Text& a, const char* b) { return a + std::string_view(b); }

// Decimal digits of n, no leading spaces.
Text NumberText(long n);
// n right-aligned in width columns (wider numbers are not cut).
Text PaddedNumber(long n, int width);

}  // namespace pt
