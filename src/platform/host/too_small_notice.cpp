#include "platform/host/too_small_notice.h"

#include <algorithm>
#include <string_view>

#include "platform/platform.h"

namespace pt {

namespace {

// Appends text broken between words into lines of at most width characters;
// a word longer than a line is cut.
void Wrap(std::string_view text, int width, std::vector<std::string>& lines) {
  const size_t limit = static_cast<size_t>(width < 1 ? 1 : width);
  std::string line;
  size_t i = 0;
  while (i < text.size()) {
    const size_t end = std::min(text.find(' ', i), text.size());
    std::string_view word = text.substr(i, end - i);
    i = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() > limit) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word.substr(0, limit - line.size());
  }
  if (!line.empty()) lines.push_back(line);
}

}  // namespace

std::vector<std::string> TooSmallNotice(int width, int height) {
  const std::string size = "The terminal is " + std::to_string(width) + " columns by " +
                           std::to_string(height) + " rows.";
  const std::string need = "PARCELTRON needs at least " + std::to_string(kScreenColumns) +
                           " columns by " + std::to_string(kFewestRows) +
                           " rows: please make the window larger.";
  std::vector<std::string> lines;
  Wrap(size, width, lines);
  Wrap(need, width, lines);
  if (static_cast<int>(lines.size()) <= height) return lines;
  lines.clear();
  Wrap(need, width, lines);
  if (static_cast<int>(lines.size()) > height)
    lines.resize(static_cast<size_t>(std::max(height, 0)));
  return lines;
}

}  // namespace pt
