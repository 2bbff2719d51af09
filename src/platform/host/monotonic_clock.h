#pragma once
// The host's monotonic clock in milliseconds, for timeouts and rate limits.
#include <cstdint>
#include <ctime>

namespace pt {

inline int64_t MonotonicMs() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace pt
