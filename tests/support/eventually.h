#pragma once
// Waiting for a condition that another process brings about, with a bound.
#include <chrono>
#include <thread>

namespace pt {

// Checks condition until it holds (true) or about five seconds have passed
// (false).
template <class Condition>
bool Eventually(Condition condition, std::chrono::milliseconds bound = std::chrono::seconds(5)) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace pt
