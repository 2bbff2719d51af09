#include <utility>
#include <vector>

#include "settings/setting_lines.h"
#include "settings/settings.h"

namespace pt {

Byte ReadRemembered(Platform& platform, std::string_view name, std::string& contents,
                    std::string& why) {
  const Byte code = platform.ReadSettingsFile(name, kSettingsFileLimit, contents, why);
  if (code == kFileNotFound) {
    contents.clear();
    return kOk;
  }
  return code;
}

Byte UpdateRemembered(Platform& platform, std::string_view name,
                      const std::function<bool(std::string&)>& change, std::string& why) {
  return platform.UpdateSettingsFile(name, kSettingsFileLimit, change, why);
}

std::optional<std::string> RememberedValue(std::string_view contents, std::string_view key) {
  std::optional<std::string> value;
  ForEachSettingLine(contents, [&](const SettingLine& line) {
    if (!line.key.empty() && line.key == key) value = std::string(line.value);
  });
  return value;
}

void SetRememberedValue(std::string& contents, std::string_view key, std::string_view value) {
  const std::string line = std::string(key) + " = " + std::string(value) + "\n";
  // The lines of key, from the last back, so that the places stay right.
  std::vector<std::pair<size_t, size_t>> places;
  ForEachSettingLine(contents, [&](const SettingLine& l) {
    if (!l.key.empty() && l.key == key) places.emplace_back(l.start, l.end);
  });
  if (places.empty()) {
    if (!contents.empty() && contents.back() != '\n') contents += '\n';
    contents += line;
    return;
  }
  for (size_t i = places.size(); i-- > 1;)
    contents.erase(places[i].first, places[i].second - places[i].first);
  contents.replace(places[0].first, places[0].second - places[0].first, line);
}

}  // namespace pt
