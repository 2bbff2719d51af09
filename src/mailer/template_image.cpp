#include <cstring>

#include "mailer/mailer.h"

namespace pt {

void PlaceAddressLine(Program& p, const Text& line, int& position) {
  if (line.empty()) return;
  // Positions count from 1 and the image starts at TextBuffer position 1; a
  // place is FieldWidth columns wide.
  const int width = line.size() < FieldWidth ? line.size() : FieldWidth;
  std::memcpy(p.TextBuffer.data() + position, line.data(), width);
  position += kTemplateLineSize;
}

int LabelPagesFor(int count) { return (count + 9) / 10; }

}  // namespace pt
