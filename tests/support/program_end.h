#pragma once
// How a routine ended the program: the headless platform's exit, caught.
#include <optional>

#include "platform/headless/headless_platform.h"

namespace pt {

// Runs f; the exit it ended the program with, or nothing when it returned.
template <typename F>
std::optional<ExitRequest> EndOf(F&& f) {
  try {
    f();
  } catch (const ExitRequest& exit) {
    return exit;
  }
  return std::nullopt;
}

// Runs f; the exit code it ended the program with, or -1 when it returned.
template <typename F>
int ExitCodeOf(F&& f) {
  const std::optional<ExitRequest> exit = EndOf(f);
  return exit ? exit->code : -1;
}

}  // namespace pt
