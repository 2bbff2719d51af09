#include "mailer/address_files.h"

#include <algorithm>
#include <charconv>

#include "mailer/mailer.h"

namespace pt {

namespace {

// The number 1 to 255 that a base name spells without leading zeros; 0 when
// it spells none.
int FileNumberOf(std::string_view base) {
  if (base.empty() || base.size() > 3 || base[0] == '0') return 0;
  int n = 0;
  const auto [end, error] = std::from_chars(base.data(), base.data() + base.size(), n);
  if (error != std::errc() || end != base.data() + base.size()) return 0;
  return n >= 1 && n <= 255 ? n : 0;
}

std::string_view ExtensionOf(std::string_view name) {
  const size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string_view BaseOf(std::string_view name) { return name.substr(0, name.rfind('.')); }

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiUpper(static_cast<Byte>(x)) == AsciiUpper(static_cast<Byte>(y));
         });
}

}  // namespace

Byte ExpandAddressNames(Platform& platform, const Text& pattern, std::vector<Text>& names) {
  names.clear();
  const std::string_view p = pattern.view();
  const size_t lastPart =
      p.find_last_of("\\/:") == std::string_view::npos ? 0 : p.find_last_of("\\/:") + 1;
  if (HasWildcards(p.substr(0, lastPart))) return kFileNotFound;
  const Text directory(p.substr(0, lastPart));
  const std::string_view extension = ExtensionOf(p.substr(lastPart));
  struct Found {
    int number;
    Text name;
  };
  std::vector<Found> found;
  DirSearch search;
  DirEntryInfo entry;
  // Attributes 0: regular files only, no hidden, system or directory entry.
  for (Byte code = platform.FindFirst(pattern, 0, search, entry); code != kNoMoreFiles;
       code = platform.FindNext(search, entry)) {
    if (code != kOk) return code;
    const std::string_view name = entry.name.view();
    const int number = SameLetters(ExtensionOf(name), extension) ? FileNumberOf(BaseOf(name)) : 0;
    found.push_back({number, directory + entry.name});
  }
  if (found.empty()) return kFileNotFound;
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    if ((a.number != 0) != (b.number != 0)) return a.number != 0;
    if (a.number != b.number) return a.number < b.number;
    return a.name.view() < b.name.view();
  });
  for (Found& f : found) names.push_back(std::move(f.name));
  return kOk;
}

Byte AddressFileReader::Open(Platform& platform, const Text& name, uint32_t bufferSize) {
  platform_ = &platform;
  bufferSize_ = bufferSize;
  at_ = 0;
  pending_ = kOk;
  names_.assign(1, name);
  if (HasWildcards(name.view())) {
    std::vector<Text> names;
    if (const Byte code = ExpandAddressNames(platform, name, names); code != kOk) return code;
    names_ = std::move(names);
  }
  return reader_.Open(platform, names_[0], bufferSize);
}

bool AddressFileReader::AtEnd() {
  while (pending_ == kOk && reader_.AtEnd() && at_ + 1 < names_.size()) {
    reader_.Close();
    ++at_;
    pending_ = reader_.Open(*platform_, names_[at_], bufferSize_);
  }
  return pending_ == kOk && reader_.AtEnd();
}

Byte AddressFileReader::ReadLine(Text& line) {
  if (pending_ != kOk) return pending_;
  return reader_.ReadLine(line);
}

Byte AddressFileReader::Close() { return reader_.Close(); }

namespace {

class AddressFiles final : public AddressSources {
 public:
  Byte Open(Program& p, const Text& name, std::unique_ptr<AddressLines>& lines,
            std::unique_ptr<AddressRefusal>&) const override {
    auto reader = std::make_unique<AddressFileReader>();
    const Byte code = reader->Open(p.platform, name, kAddressBufferSize);
    lines = std::move(reader);
    return code;
  }
};

}  // namespace

const AddressSources& AddressFilesOnly() {
  static const AddressFiles files;
  return files;
}

Byte OpenAddressLines(Program& p, const MailerFiles& files, std::unique_ptr<AddressLines>& lines,
                      std::unique_ptr<AddressRefusal>& refusal) {
  const AddressSources& sources = files.sources ? *files.sources : AddressFilesOnly();
  return sources.Open(p, files.AddressFileName, lines, refusal);
}

}  // namespace pt
