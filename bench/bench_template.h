#pragma once
// The template the generation benches fill: seven pages of numbered lines,
// every line 79 characters and CR LF.
#include <string>

namespace pt {

inline std::string BenchTemplate() {
  std::string t;
  for (int line = 0; line < 406; ++line) {
    std::string text = "TEMPLATE LINE " + std::to_string(line + 1);
    text.resize(79, '.');
    t += text + "\r\n";
  }
  return t;
}

}  // namespace pt
