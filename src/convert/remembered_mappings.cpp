// The mappings users chose, in the file "mappings" of the settings folder:
// one line for each header, the header's cells as the key and the columns
// as the value, offered again when a file with that header comes.
#include <algorithm>
#include <cstdio>

#include "convert/delimited_file.h"
#include "settings/settings.h"

namespace pt {

namespace {

constexpr std::string_view kMappingsFile = "mappings";
// Beyond this the oldest lines give way, so that the file stays far below
// what the settings folder reads.
constexpr size_t kMappingsKept = 256 * 1024;

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Escape(char32_t c) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned>(c));
  return hex;
}

// A column of the value: its number from 1, the value it feeds and, for
// an address place of a group other than the first, "/" and the group.
bool ReadNumber(std::string_view& s, uint32_t& n) {
  size_t digits = 0;
  n = 0;
  while (digits < s.size() && digits < 9 && s[digits] >= '0' && s[digits] <= '9')
    n = n * 10 + static_cast<uint32_t>(s[digits++] - '0');
  s.remove_prefix(digits);
  return digits > 0;
}

bool IsMappableValue(int value) {
  if (value == kSelectionValue || value == kDiskValue || value == kPoBoxValue) return true;
  return std::any_of(MappedPlaces.begin(), MappedPlaces.end(),
                     [&](const MappedPlace& place) { return place.value == value; });
}

}  // namespace

void AppendMappingKeyCell(std::string& key, std::string_view cell) {
  // The remembered file's lines are "key = value" lines: what would end the
  // key or the line, or be taken for a comment, is written as an escape.
  for (size_t at = 0; at < cell.size();) {
    bool stray = false;
    const char32_t c = NextMixedCharacter(cell, at, stray);
    if (c == '\\')
      key += "\\\\";
    else if (c < 0x20 || c == 0x7F || c == '#' || c == '=')
      key += Escape(c);
    else
      AppendUtf8(key, c);
  }
}

std::string MappingKey(std::string_view header) {
  // Spaces and tabs around a key do not count: the ones at its ends are
  // written as escapes, a tab between cells as \t.
  if (header.empty()) return std::string();
  std::string key;
  const auto end = [](char c) -> std::string {
    return c == '\t' ? "\\t" : c == ' ' ? "\\x20" : std::string(1, c);
  };
  key += end(header.front());
  if (header.size() > 1) {
    key += header.substr(1, header.size() - 2);
    key += end(header.back());
  }
  return key;
}

std::string MappingValue(const ColumnMapping& mapping) {
  std::string value;
  for (const ColumnMapping::Column& c : mapping.mapped) {
    if (!value.empty()) value += ' ';
    value += std::to_string(c.column + 1) + ":" + std::to_string(c.value);
    if (c.group != 0) value += "/" + std::to_string(c.group);
  }
  return value;
}

bool ApplyMappingValue(std::string_view value, ColumnMapping& mapping) {
  std::vector<ColumnMapping::Column> mapped;
  while (!value.empty()) {
    if (value.front() == ' ') {
      value.remove_prefix(1);
      continue;
    }
    uint32_t column = 0, number = 0, group = 0;
    if (!ReadNumber(value, column) || value.empty() || value.front() != ':') return false;
    value.remove_prefix(1);
    if (!ReadNumber(value, number)) return false;
    if (!value.empty() && value.front() == '/') {
      value.remove_prefix(1);
      if (!ReadNumber(value, group) || group == 0) return false;
    }
    if (!value.empty() && value.front() != ' ') return false;
    const int v = static_cast<int>(number);
    // A column past the header's end, or a group it has not, no longer fits.
    if (column == 0 || column > mapping.columnCount || !IsMappableValue(v) ||
        group >= mapping.groups.size() || (group != 0 && !IsAddressGroupValue(v)))
      return false;
    mapped.push_back({column - 1, v, Text(mapping.NameOf(column - 1)), group});
  }
  ColumnMapping changed = mapping;
  changed.mapped = std::move(mapped);
  changed.Rebuild();
  if (!changed.MapsStreetOrCity()) return false;
  mapping = std::move(changed);
  return true;
}

bool ApplyRememberedMapping(Platform& platform, ColumnMapping& mapping) {
  if (mapping.header.empty()) return false;
  std::string contents, why;
  if (ReadRemembered(platform, kMappingsFile, contents, why) != kOk) return false;
  const std::optional<std::string> value = RememberedValue(contents, MappingKey(mapping.header));
  mapping.remembered = value && ApplyMappingValue(*value, mapping);
  return mapping.remembered;
}

void RememberColumnMapping(Platform& platform, const ColumnMapping& mapping) {
  if (mapping.header.empty()) {
    platform.WriteErrorLine(std::string(kMappingsFile) +
                            ": the columns chosen are not remembered: the header row is too long");
    return;
  }
  const std::string key = MappingKey(mapping.header), value = MappingValue(mapping);
  std::string why;
  const Byte code = UpdateRemembered(
      platform, kMappingsFile,
      [&](std::string& contents) {
        // The oldest lines first, whole, and never the one set now.
        size_t drop = 0;
        while (drop < contents.size() &&
               contents.size() - drop + key.size() + value.size() + 4 > kMappingsKept) {
          const size_t end = contents.find('\n', drop);
          drop = end == std::string::npos ? contents.size() : end + 1;
        }
        contents.erase(0, drop);
        SetRememberedValue(contents, key, value);
        return true;
      },
      why);
  if (code != kOk)
    platform.WriteErrorLine(std::string(kMappingsFile) +
                            ": the columns chosen are not remembered: " + why);
}

}  // namespace pt
