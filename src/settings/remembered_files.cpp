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

namespace {

// Keys are read in lower case, as the settings file's are.
std::string LowerKey(std::string_view key) {
  std::string lower(key);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace

std::optional<std::string> RememberedValue(std::string_view contents, std::string_view key) {
  const std::string lower = LowerKey(key);
  std::optional<std::string> value;
  ForEachSettingLine(contents, [&](const SettingLine& line) {
    if (!line.key.empty() && line.key == lower) value = std::string(line.value);
  });
  return value;
}

void SetRememberedValue(std::string& contents, std::string_view key, std::string_view value) {
  const std::string line = std::string(key) + " = " + std::string(value) + "\n";
  // The lines of key, from the last back, so that the places stay right.
  std::vector<std::pair<size_t, size_t>> places;
  const std::string lower = LowerKey(key);
  ForEachSettingLine(contents, [&](const SettingLine& l) {
    if (!l.key.empty() && l.key == lower) places.emplace_back(l.start, l.end);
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
