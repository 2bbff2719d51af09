/*
 * Edits, searches and joins texts of fixed storage, keeping each length within that text's own
 * maximum. Insert and Erase work in place, while Sub and the joins build new texts. Positions out
 * of range are clamped by Insert; elsewhere they change nothing or give an empty text or -1.
 */
#include "platform/text.h"

#include <algorithm>
#include <cstring>

namespace pt {

Text Text::WithMax(int maxLength) {
  Text t;
  t.max_ = static_cast<uint8_t>(std::clamp(maxLength, 0, kMaxLength));
  return t;
}

Text& Text::Append(const Text& t) { return Append(t.view()); }

void Text::Insert(int pos, const Text& t) {
  pos = std::clamp(pos, 0, static_cast<int>(length_));
  // Built aside, so t may be this same text; the array holds two full texts before the cut. With a
  // maximum of 5, "XY" put into "ABCD" at 1 gives "AXYBC".
  Byte tmp[kMaxLength * 2];
  int n = 0;
  std::memcpy(tmp, data_, pos);
  n += pos;
  std::memcpy(tmp + n, t.data_, t.length_);
  n += t.length_;
  std::memcpy(tmp + n, data_ + pos, length_ - pos);
  n += length_ - pos;
  length_ = static_cast<uint8_t>(std::min(n, static_cast<int>(max_)));
  std::memcpy(data_, tmp, length_);
}

void Text::Erase(int pos, int count) {
  if (pos < 0 || pos >= length_ || count <= 0) return;
  count = std::min(count, length_ - pos);
  std::memmove(data_ + pos, data_ + pos + count, length_ - pos - count);
  length_ = static_cast<uint8_t>(length_ - count);
}

Text Text::Sub(int pos, int count) const {
  Text r;
  if (pos < 0 || pos >= length_ || count <= 0) return r;
  count = std::min(count, length_ - pos);
  r.Assign(std::string_view(reinterpret_cast<const char*>(data_ + pos), count));
  return r;
}

int Text::Find(const Text& t, int from) const {
  if (t.empty() || from < 0) return -1;
  auto pos = view().find(t.view(), static_cast<size_t>(from));
  return pos == std::string_view::npos ? -1 : static_cast<int>(pos);
}

int Text::IndexOf(Byte c) const {
  for (int i = 0; i < length_; ++i)
    if (data_[i] == c) return i;
  return -1;
}

Text operator+(const Text& a, const Text& b) {
  // The copy takes over a's maximum too, so the sum is cut to that.
  Text r = a;
  r.Append(b);
  return r;
}

Text operator+(const Text& a, std::string_view b) {
  Text r = a;
  r.Append(b);
  return r;
}

Text NumberText(long n) { return Text(std::to_string(n)); }

Text PaddedNumber(long n, int width) {
  std::string s = std::to_string(n);
  if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
  return Text(s);
}

}  // namespace pt
