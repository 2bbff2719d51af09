#pragma once
// The three runs the command line chooses between.
#include <vector>

#include "console/console.h"

namespace pt {

[[noreturn]] void RunIntroduction(Program& p);
[[noreturn]] void RunGeneration(Program& p, const std::vector<Text>& arguments);
// The main menu until Q is confirmed (which ends the program).
void RunMenu(Program& p);

}  // namespace pt
