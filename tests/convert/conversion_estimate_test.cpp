// The estimated conversion time: its figures, its screen and its answer.
#include "convert_fixture.h"

namespace pt {
namespace {

using ConversionEstimateTest = ConvertTest;

// The input is in hundredths of a second and the part below a second is dropped, not rounded:
// 100000 / 196 * 21 divides in integers first, giving 510 * 21 = 10710, or 107.10 seconds, shown
// as 1 minute 47; 366199 ends in 1.99 seconds, shown as 1.
TEST_F(ConversionEstimateTest, EstimateFigures) {
  struct Case {
    uint32_t hundredths, hours, minutes, seconds;
  } cases[] = {{100000 / 196 * 21, 0, 1, 47},
               {1000 * 58, 0, 9, 40},
               {0, 0, 0, 0},
               {360000 + 6000 + 199, 1, 1, 1},
               {65535u * 58u, 10, 33, 30}};
  for (const Case& c : cases) {
    const EstimateFigures e = EstimateOf(c.hundredths);
    EXPECT_EQ(e.hours, c.hours) << c.hundredths;
    EXPECT_EQ(e.minutes, c.minutes) << c.hundredths;
    EXPECT_EQ(e.seconds, c.seconds) << c.hundredths;
  }
}

TEST_F(ConversionEstimateTest, EstimateScreenAndAnswer) {
  // The x is no answer and is passed over; the small q ends the wait and comes back as a capital.
  platform.PushKeys("xq");
  EXPECT_EQ(ShowConversionEstimate(p, 10710), 'Q');
  EXPECT_EQ(Row(1), "Total conversion time at 4.77 MHz: about 0 hours, 1 minutes, 47 seconds");
  EXPECT_EQ(Row(2), "assuming no disk changing or pre-existing .ADR files.");
  EXPECT_EQ(Row(3), "{Press a key to interrupt conversion routine if needed once it is running}");
  EXPECT_EQ(Row(4), "(C)ontinue or (Q)uit?");
  platform.PushKeys("c");
  // With the last argument true the screen starts one row lower, so row 1 stays blank.
  EXPECT_EQ(ShowConversionEstimate(p, 58000, true), 'C');
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(2), "Total conversion time at 4.77 MHz: about 0 hours, 9 minutes, 40 seconds");
}

}  // namespace
}  // namespace pt
