#include "frame/imported_sources.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "convert/convert.h"

namespace pt {

namespace {

// What option C makes of the file, line by line.
class ConvertedLines final : public AddressLines {
 public:
  ConvertedLines(Program& p, const Text& name) : lines_(p), name_(name) {}
  Byte Open(Byte marker) { return lines_.Open(name_, marker); }
  const std::string& Refusal() const { return lines_.Refusal(); }
  const SettingRefusal& SettingRefused() const { return lines_.SettingRefused(); }
  bool AtEnd() override { return lines_.AtEnd(); }
  Byte ReadLine(Text& line) override { return lines_.ReadLine(line); }
  Byte Close() override { return lines_.Close(); }
  const Text& CurrentName() const override { return name_; }
  void CountOnly() override { lines_.Quiet(); }
  std::unique_ptr<AddressRefusal> ReadRefusal() const override {
    if (lines_.ReadFailure().empty()) return nullptr;
    auto refusal = std::make_unique<AddressRefusal>();
    refusal->rows = {lines_.ReadFailureRow(), name_};
    refusal->errorLine = lines_.ReadFailure();
    return refusal;
  }

 private:
  ImportedLines lines_;
  Text name_;
};

std::unique_ptr<AddressRefusal> RefusalOfSetting(const SettingRefusal& setting) {
  auto refusal = std::make_unique<AddressRefusal>();
  const std::string what = setting.key.empty() ? setting.where : setting.key;
  refusal->rows = {Text(std::string_view("THE SETTING " + what + " " +
                                         QuotedSettingValue(setting.value) + " CANNOT BE USED:")),
                   Text(std::string_view("{" + setting.reason + "}")),
                   Text(std::string_view("{" + setting.where + "}"))};
  refusal->errorLine = setting.Cause() + " (code " + std::to_string(kSettingRefused) + ")";
  return refusal;
}

// One name, no wildcard: a spreadsheet or vCard file converted as it is
// read (with marker for records without a selection column), else an
// address file.
Byte OpenOne(Program& p, const Text& name, Byte marker, std::unique_ptr<AddressLines>& lines,
             std::unique_ptr<AddressRefusal>& refusal) {
  if (!IsImportedFileName(name)) return AddressFilesOnly().Open(p, name, lines, refusal);
  auto converted = std::make_unique<ConvertedLines>(p, name);
  const Byte code = converted->Open(marker);
  if (code == kSettingRefused) {
    refusal = RefusalOfSetting(converted->SettingRefused());
    converted->Close();
    return code;
  }
  if (!converted->Refusal().empty()) {
    refusal = std::make_unique<AddressRefusal>();
    refusal->rows = {Text("NO COLUMN NAMES A STREET OR A CITY IN THE FILE NAMED "), name};
    refusal->errorLine = converted->Refusal();
    // Like a command line that cannot be run: the file is no address input.
    refusal->exitCode = 2;
    converted->Close();
    return code;
  }
  lines = std::move(converted);
  return code;
}

// The files a wildcard matches, one after the other, each read as OpenOne
// reads it: a spreadsheet's lines are those of its own conversion.
class JoinedLines final : public AddressLines {
 public:
  JoinedLines(Program& p, std::vector<Text> names, Byte marker)
      : p_(p), names_(std::move(names)), marker_(marker) {}
  Byte Open() { return pending_ = OpenAt(0); }
  bool AtEnd() override {
    while (pending_ == kOk && current_->AtEnd() && at_ + 1 < names_.size()) {
      current_->Close();
      pending_ = OpenAt(at_ + 1);
    }
    return pending_ == kOk && current_->AtEnd();
  }
  Byte ReadLine(Text& line) override {
    if (pending_ != kOk) return pending_;
    return current_->ReadLine(line);
  }
  Byte Close() override {
    if (!current_) return kOk;
    return current_->Close();
  }
  const Text& CurrentName() const override { return names_[at_]; }
  void CountOnly() override {
    countOnly_ = true;
    if (current_) current_->CountOnly();
  }
  std::unique_ptr<AddressRefusal> ReadRefusal() const override {
    if (refusal_) return std::make_unique<AddressRefusal>(*refusal_);
    return current_ ? current_->ReadRefusal() : nullptr;
  }

 private:
  Byte OpenAt(size_t at) {
    at_ = at;
    current_.reset();
    std::unique_ptr<AddressRefusal> refusal;
    const Byte code = OpenOne(p_, names_[at], marker_, current_, refusal);
    if (refusal) refusal_ = std::move(refusal);
    if (current_ && countOnly_) current_->CountOnly();
    return code;
  }

  Program& p_;
  std::vector<Text> names_;
  Byte marker_;
  size_t at_ = 0;
  std::unique_ptr<AddressLines> current_;
  std::unique_ptr<AddressRefusal> refusal_;  // a file refused after the run began
  Byte pending_ = kOk;
  bool countOnly_ = false;
};

class ImportedSources final : public AddressSources {
 public:
  Byte Open(Program& p, const Text& name, std::unique_ptr<AddressLines>& lines,
            std::unique_ptr<AddressRefusal>& refusal) const override {
    std::vector<Text> names;
    const bool several = HasWildcards(name.view());
    if (several && ExpandAddressNames(p.platform, name, names) != kOk)
      return AddressFilesOnly().Open(p, name, lines, refusal);  // it says why
    if (!several) names.push_back(name);
    if (std::none_of(names.begin(), names.end(), IsImportedFileName))
      return AddressFilesOnly().Open(p, name, lines, refusal);
    Byte marker = '*';
    SettingRefusal setting;
    if (!ReadDefaultMarker(p.platform, marker, setting)) {
      refusal = RefusalOfSetting(setting);
      return kSettingRefused;
    }
    if (!several) return OpenOne(p, name, marker, lines, refusal);
    // Every file the run will read is looked at first, so a header refused
    // writes nothing.
    for (const Text& each : names) {
      if (!IsImportedFileName(each)) continue;
      std::unique_ptr<AddressLines> looked;
      const Byte code = OpenOne(p, each, marker, looked, refusal);
      if (looked) looked->Close();
      if (refusal) return code;
    }
    auto joined = std::make_unique<JoinedLines>(p, std::move(names), marker);
    const Byte code = joined->Open();
    lines = std::move(joined);
    return code;
  }
};

}  // namespace

bool ReadDefaultMarker(Platform& platform, Byte& marker, SettingRefusal& refusal) {
  const UserSettings settings(platform);
  std::string value = "*";
  if (!settings.GetText("default-marker", value, refusal)) return false;
  static constexpr std::string_view kMarkers = "*~|-+";
  if (value.size() != 1 || kMarkers.find(value[0]) == std::string_view::npos) {
    refusal = settings.RefusalOf(
        "default-marker",
        "is not a marker: * (pages 1 and 2), ~ or | (a label), - (page 3), + (page 4)");
    return false;
  }
  marker = static_cast<Byte>(value[0]);
  return true;
}

const AddressSources& GenerationSources() {
  static const ImportedSources sources;
  return sources;
}

}  // namespace pt
