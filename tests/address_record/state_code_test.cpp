#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "address_record/address_record.h"

namespace pt {
namespace {

// Every pair of bytes, those next to the capitals included, against the
// list itself.
TEST(StateCode, IsExactlyAPairOfTheList) {
  for (int first = 0; first < 256; ++first)
    for (int second = 0; second < 256; ++second) {
      const char pair[] = {static_cast<char>(first), static_cast<char>(second)};
      const std::string_view code(pair, 2);
      const bool listed = std::find(StateCodes.begin(), StateCodes.end(), code) != StateCodes.end();
      ASSERT_EQ(IsStateCode(code), listed) << first << " " << second;
    }
  EXPECT_FALSE(IsStateCode("N"));
  EXPECT_FALSE(IsStateCode("NYC"));
  EXPECT_FALSE(IsStateCode(""));
}

}  // namespace
}  // namespace pt
