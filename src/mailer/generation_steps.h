#pragma once
// The steps the mailer and the label runs share: their status rows, the
// output's creation and close, and the closing screen.
#include <charconv>
#include <initializer_list>
#include <string>
#include <vector>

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

// Rewrites the status row in place: a carriage return and the parts.
void WriteStatus(Program& p, std::initializer_list<std::string_view> parts);
// The console shows each page as it is written; the null device keeps
// nothing, so gathering for either would be wasted.
uint32_t OutputBlockSize(Program& p);
// Creates OutputFileName (never over an existing file) and, for the
// printer's pages, writes the form feed they begin with.
bool CreateOutput(Program& p, MailerOutput& output, bool formFeed);
bool CloseFiles(Program& p, MailerOutput& output);
// The closing screen: the rows (each after the title), then "OPERATION
// SUCCESSFUL"; returns at the keyboard, else ends the program with code 0.
void FinishRun(Program& p, const std::vector<std::string>& rows);

}  // namespace pt
