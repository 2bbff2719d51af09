#include "frame/imported_sources.h"

#include <string_view>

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

class ImportedSources final : public AddressSources {
 public:
  Byte Open(Program& p, const Text& name, std::unique_ptr<AddressLines>& lines,
            std::unique_ptr<AddressRefusal>& refusal) const override {
    if (HasWildcards(name.view()) || !IsImportedFileName(name))
      return AddressFilesOnly().Open(p, name, lines, refusal);
    Byte marker = '*';
    SettingRefusal setting;
    if (!ReadDefaultMarker(p.platform, marker, setting)) {
      refusal = RefusalOfSetting(setting);
      return kSettingRefused;
    }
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
};

}  // namespace

bool ReadDefaultMarker(Platform& platform, Byte& marker, SettingRefusal& refusal) {
  const UserSettings settings(platform);
  std::string value = "*";
  if (!settings.GetText("default-marker", value, refusal)) return false;
  static constexpr std::string_view kMarkers = "*~|-+";
  if (value.size() != 1 || kMarkers.find(value[0]) == std::string_view::npos) {
    refusal = settings.RefusalOf("default-marker",
                                 "a marker is one of * (pages 1 and 2 and a disk jacket), ~ (a "
                                 "3.5-inch label), | (a 5.25-inch label), - (page 3), + (page 4)");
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
