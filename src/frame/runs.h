#pragma once
// The three runs the command line chooses between.
#include <vector>

#include "console/console.h"

namespace pt {

[[noreturn]] void RunIntroduction(Program& p);
[[noreturn]] void RunGeneration(Program& p, const std::vector<Text>& arguments);
// The two banners a run from the command line opens with, each followed by
// an empty line.
void ShowRunBanners(Program& p);
// The main menu until Q is confirmed (which ends the program).
void RunMenu(Program& p);

}  // namespace pt
