#pragma once
// What the mailer and the label runs share: their status rows and the
// output's block size.
#include <charconv>
#include <initializer_list>
#include <string_view>

#include "mailer/mailer.h"

namespace pt {

// The decimal digits of a count, for a status row.
class Digits {
 public:
  explicit Digits(long n) {
    size_ = static_cast<size_t>(std::to_chars(digits_, digits_ + sizeof digits_, n).ptr - digits_);
  }
  operator std::string_view() const { return {digits_, size_}; }

 private:
  char digits_[20];
  size_t size_;
};

// Rewrites the status row in place: a carriage return and the parts, sent
// to the console as one string. The row is rewritten for every line read,
// so it is put together where it stands, without texts of its own.
void WriteStatus(Program& p, std::initializer_list<std::string_view> parts);
// The console shows each page as it is written; the null device keeps
// nothing, so gathering for either would be wasted.
uint32_t OutputBlockSize(Program& p, const Text& outputName);

}  // namespace pt
