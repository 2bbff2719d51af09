#pragma once
// The address files a run reads, one after the other as if joined: one
// name, or a name whose last part holds * or ? for every regular file it
// matches, in numbered order.
#include <string_view>
#include <vector>

#include "mailer/address_lines.h"
#include "platform/platform.h"
#include "platform/text_file.h"

namespace pt {

// The cause of a template or output name with * or ?: it names no single
// file.
inline constexpr std::string_view kNoSingleFileWords = "a name with * or ? names no single file";

// The names a wildcard stands for: the regular files that are not hidden,
// numbered names first (1 to 255 without leading zeros and with the
// pattern's extension, in number order), then the others in name order.
// kOk; kFileNotFound when it matches nothing, or when * or ? stands before
// the last part; a search's code.
Byte ExpandAddressNames(Platform& platform, const Text& pattern, std::vector<Text>& names);

class AddressFileReader final : public AddressLines {
 public:
  // kOk, or the code for CurrentName(): the first file cannot be opened,
  // or the wildcard finds none.
  Byte Open(Platform& platform, const Text& name, uint32_t bufferSize);
  // False while a file of the run has a line left (or cannot be opened:
  // ReadLine then says so).
  bool AtEnd() override;
  // The next line of the run (at most 255 characters), or the code for
  // CurrentName().
  Byte ReadLine(Text& line) override;
  Byte Close() override;
  // The file being read, for a report.
  const Text& CurrentName() const override { return names_[at_]; }
  // Whether the run names more than one file.
  bool Several() const { return names_.size() > 1; }

 private:
  Platform* platform_ = nullptr;
  uint32_t bufferSize_ = 0;
  std::vector<Text> names_{Text()};
  size_t at_ = 0;
  TextReader reader_;
  Byte pending_ = kOk;  // a file that could not be opened
};

}  // namespace pt
