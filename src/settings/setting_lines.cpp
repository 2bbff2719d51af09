#include "settings/setting_lines.h"

namespace pt {

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

void ForEachSettingLine(std::string_view contents,
                        const std::function<void(const SettingLine&)>& f) {
  SettingLine line;
  size_t start = 0;
  while (start < contents.size()) {
    size_t end = contents.find('\n', start);
    end = end == std::string_view::npos ? contents.size() : end + 1;
    std::string_view text = contents.substr(start, end - start);
    if (const size_t hash = text.find('#'); hash != std::string_view::npos)
      text = text.substr(0, hash);
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    text = TrimSpaces(text);
    ++line.number;
    line.start = start;
    line.end = end;
    line.blank = text.empty();
    line.key.clear();
    line.value = {};
    if (const size_t equals = text.find('='); equals != std::string_view::npos) {
      for (char c : TrimSpaces(text.substr(0, equals)))
        line.key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      line.value = TrimSpaces(text.substr(equals + 1));
    }
    f(line);
    start = end;
  }
}

}  // namespace pt
