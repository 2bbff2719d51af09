#pragma once
// The notice that stands in for the program while the terminal is smaller
// than its screen.
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pt {

// The fewest rows a terminal may have: one less than the screen's, which
// then shows the rows around the cursor.
inline constexpr int kFewestRows = kScreenRows - 1;

// The notice's lines for a terminal of width x height, broken between words
// to fit the width. What the program needs is always said; the terminal's
// own size too when there is room. From 20 x 5 up everything needed fits.
std::vector<std::string> TooSmallNotice(int width, int height);

}  // namespace pt
