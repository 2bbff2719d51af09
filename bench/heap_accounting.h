#pragma once
// Heap accounting for the benchmarks: every allocation carries its size in
// front of it, so the live and peak bytes of a run can be read. Included by
// one source of each benchmark program, since it replaces operator new.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> liveBytes{0}, peakBytes{0};
constexpr size_t kHeader = alignof(std::max_align_t);

void* Allocate(size_t n) {
  void* block = std::malloc(n + kHeader);
  if (!block) throw std::bad_alloc();
  *static_cast<size_t*>(block) = n;
  const long long live = liveBytes += static_cast<long long>(n);
  long long peak = peakBytes.load();
  while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
  }
  return static_cast<char*>(block) + kHeader;
}

void Release(void* p) noexcept {
  if (!p) return;
  void* block = static_cast<char*>(p) - kHeader;
  liveBytes -= static_cast<long long>(*static_cast<size_t*>(block));
  std::free(block);
}
}  // namespace

void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
