#pragma once
// The program's fixed pool of dynamic memory (81,920 bytes). Users take a
// block for one operation and give it back at its end; a request that cannot
// be met gets nothing, and the caller decides what that means.
#include <cstdint>
#include <memory>

namespace pt {

class MemoryBudget {
 public:
  static constexpr uint32_t kDefaultCapacity = 81920;

  explicit MemoryBudget(uint32_t capacity = kDefaultCapacity) : capacity_(capacity) {}

  uint32_t Capacity() const { return capacity_; }
  uint32_t Free() const { return capacity_ - used_; }
  // Tests shrink the pool to reach the "cannot be had" paths.
  void SetCapacity(uint32_t capacity) { capacity_ = capacity; }

  bool Take(uint32_t bytes) {
    if (bytes > Free()) return false;
    used_ += bytes;
    return true;
  }
  void Give(uint32_t bytes) { used_ = bytes > used_ ? 0 : used_ - bytes; }

 private:
  uint32_t capacity_;
  uint32_t used_ = 0;
};

// A block taken from the budget for one operation, given back on scope exit.
class BudgetBlock {
 public:
  BudgetBlock(MemoryBudget& budget, uint32_t bytes) : budget_(budget) {
    if (budget.Take(bytes)) {
      data_ = std::make_unique<unsigned char[]>(bytes);
      size_ = bytes;
    }
  }
  ~BudgetBlock() {
    if (data_) budget_.Give(size_);
  }
  BudgetBlock(const BudgetBlock&) = delete;
  BudgetBlock& operator=(const BudgetBlock&) = delete;

  explicit operator bool() const { return data_ != nullptr; }
  unsigned char* data() { return data_.get(); }
  uint32_t size() const { return size_; }

 private:
  MemoryBudget& budget_;
  std::unique_ptr<unsigned char[]> data_;
  uint32_t size_ = 0;
};

// Memory taken from the budget for one operation whose data lives elsewhere,
// so that what the budget allows stays as it was; given back on scope exit.
class BudgetCharge {
 public:
  BudgetCharge(MemoryBudget& budget, uint32_t bytes) : budget_(budget) {
    if (budget.Take(bytes)) size_ = bytes, taken_ = true;
  }
  ~BudgetCharge() {
    if (taken_) budget_.Give(size_);
  }
  BudgetCharge(const BudgetCharge&) = delete;
  BudgetCharge& operator=(const BudgetCharge&) = delete;

  explicit operator bool() const { return taken_; }

 private:
  MemoryBudget& budget_;
  uint32_t size_ = 0;
  bool taken_ = false;
};

}  // namespace pt
