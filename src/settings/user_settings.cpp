#include <array>

#include "platform/code_page_437.h"
#include "settings/setting_lines.h"
#include "settings/settings.h"

namespace pt {

namespace {

// The keys this version knows; the barcode issue's keys all begin "imb-".
constexpr std::array<std::string_view, 7> kKnownKeys = {
    "paper", "offset", "scale", "labels", "home-country", "default-marker", "form-feeds"};

bool IsKnownKey(std::string_view key) {
  if (key.starts_with("imb-")) return true;
  for (std::string_view known : kKnownKeys)
    if (key == known) return true;
  return false;
}

std::string Escaped(std::string_view cp437) {
  std::string out;
  for (unsigned char c : cp437) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c < 32 || c == 127) {
      const char octal[] = {'\\', static_cast<char>('0' + (c >> 6)),
                            static_cast<char>('0' + ((c >> 3) & 7)),
                            static_cast<char>('0' + (c & 7)), 0};
      out += octal;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

std::string QuotedSettingValue(std::string_view utf8Value) {
  std::string shown = Utf8ToCp437(utf8Value);
  if (shown.size() > 60) shown = shown.substr(0, 57) + "...";
  return "\"" + Escaped(shown) + "\"";
}

std::string SettingRefusal::Cause() const {
  std::string cause = Escaped(where) + ": ";
  // The file itself: no key, no value.
  if (key.empty() && value.empty()) return cause + reason;
  if (!key.empty()) cause += key + " = ";
  return cause + QuotedSettingValue(value) + ": " + reason;
}

UserSettings::UserSettings(Platform& platform) {
  const std::string folder = platform.SettingsFolder();
  where_ = folder.empty() ? std::string(kSettingsFileName)
                          : folder + (folder.find('\\') != std::string::npos ? "\\" : "/") +
                                std::string(kSettingsFileName);
  std::string contents, why;
  const Byte code = platform.ReadSettingsFile(kSettingsFileName, kSettingsFileLimit, contents, why);
  if (code == kOk)
    Parse(contents);
  else if (code != kFileNotFound)
    fileProblem_ = why;
}

UserSettings::UserSettings(std::string where, std::string_view contents)
    : where_(std::move(where)) {
  Parse(contents);
}

void UserSettings::Parse(std::string_view contents) {
  std::map<std::string, bool, std::less<>> warned;
  ForEachSettingLine(contents, [&](const SettingLine& line) {
    if (line.blank) return;
    const std::string at = where_ + ": line " + std::to_string(line.number) + ": ";
    if (line.key.empty()) {
      warnings_.push_back(at + "not \"key = value\"; ignored");
      return;
    }
    if (!IsKnownKey(line.key)) {
      if (!warned[line.key])
        warnings_.push_back(at + "\"" + Escaped(Utf8ToCp437(line.key)) +
                            "\" is not a setting this version knows; ignored");
      warned[line.key] = true;
      return;
    }
    values_[line.key] = std::string(line.value);  // the last one wins
  });
}

const std::string* UserSettings::Find(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

bool UserSettings::IsSet(std::string_view key) const { return Find(key) != nullptr; }

SettingRefusal UserSettings::RefusalOf(std::string_view key, std::string reason) const {
  const std::string* value = Find(key);
  return {where_, std::string(key), value != nullptr ? *value : std::string(), std::move(reason)};
}

bool UserSettings::GetText(std::string_view key, std::string& value,
                           SettingRefusal& refusal) const {
  if (fileProblem_) {
    refusal = {where_, "", "", *fileProblem_};
    return false;
  }
  if (const std::string* found = Find(key)) value = *found;
  return true;
}

bool UserSettings::GetLengthPair(std::string_view key, double& across, double& down,
                                 SettingRefusal& refusal) const {
  std::string text;
  if (!GetText(key, text, refusal)) return false;
  if (!IsSet(key)) return true;
  std::string reason;
  if (ParseLengthPair(text, across, down, reason)) return true;
  refusal = RefusalOf(key, reason);
  return false;
}

bool UserSettings::GetPercentPair(std::string_view key, double& across, double& down,
                                  SettingRefusal& refusal) const {
  std::string text;
  if (!GetText(key, text, refusal)) return false;
  if (!IsSet(key)) return true;
  std::string reason;
  if (ParsePercentPair(text, across, down, reason)) return true;
  refusal = RefusalOf(key, reason);
  return false;
}

bool UserSettings::GetYesNo(std::string_view key, bool& value, SettingRefusal& refusal) const {
  std::string text;
  if (!GetText(key, text, refusal)) return false;
  if (!IsSet(key)) return true;
  std::string lower;
  for (char c : text) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  for (std::string_view yes : {"yes", "on", "true", "1"})
    if (lower == yes) {
      value = true;
      return true;
    }
  for (std::string_view no : {"no", "off", "false", "0"})
    if (lower == no) {
      value = false;
      return true;
    }
  refusal = RefusalOf(key, "is neither yes nor no");
  return false;
}

void NoteSettingsWarnings(Platform& platform, const UserSettings& settings) {
  for (const std::string& warning : settings.Warnings()) platform.WriteErrorLine(warning);
}

}  // namespace pt
