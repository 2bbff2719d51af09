#include <cstring>

#include "mailer/mailer.h"

namespace pt {

void PlaceAddressLine(TemplateImage& image, const Text& line, int& position) {
  // An empty line takes no row.
  if (line.empty()) return;
  // A place is FieldWidth columns wide.
  const int width = line.size() < FieldWidth ? line.size() : FieldWidth;
  std::memcpy(image.data() + position, line.data(), width);
  position += kTemplateLineSize;
}

// Rounds up to tens: 10 gives 1, 11 gives 2.
int LabelPagesFor(int count) { return (count + 9) / 10; }

TemplateLineFault FindTemplateLineFault(const Byte* bytes, uint32_t size) {
  constexpr uint32_t kLineCharacters = kTemplateLineSize - 2;
  int line = 1;
  uint32_t at = 0;
  for (; at < size; ++line) {
    const Byte* end = static_cast<const Byte*>(std::memchr(bytes + at, '\n', size - at));
    const uint32_t stop = end ? static_cast<uint32_t>(end - bytes) : size;
    uint32_t length = stop - at;
    // A CR before the end of the bytes is the line's end cut short.
    const bool endsInCr = length > 0 && bytes[stop - 1] == '\r';
    const bool crLf = end && endsInCr;
    if (endsInCr) --length;
    if (!crLf || length != kLineCharacters) return {line, static_cast<int>(length)};
    at = stop + 1;
  }
  // Whole lines, but too few of them: the first missing one is empty.
  if (size < static_cast<uint32_t>(kTemplateImageSize)) return {line, 0};
  return {};
}

}  // namespace pt
