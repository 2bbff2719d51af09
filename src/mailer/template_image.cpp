/*
 * Places address lines in a page image and counts label pages.
 */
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

}  // namespace pt
