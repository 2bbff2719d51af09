#pragma once
// The "key = value" lines the settings file and the remembered files are
// made of: a "#" starts a comment anywhere, spaces and tabs around the key
// and the value do not count, keys are in lower case.
#include <functional>
#include <string>
#include <string_view>

namespace pt {

struct SettingLine {
  int number = 0;   // from 1
  std::string key;  // in lower case; empty on a line without "="
  std::string_view value;
  bool blank = false;         // nothing but spaces and a comment
  size_t start = 0, end = 0;  // the line's bytes in the contents, its end included
};

void ForEachSettingLine(std::string_view contents,
                        const std::function<void(const SettingLine&)>& f);

std::string_view TrimSpaces(std::string_view s);

}  // namespace pt
