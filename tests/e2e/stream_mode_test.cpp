#include <gtest/gtest.h>

#include "support/run_binary.h"

namespace pt {
namespace {

TEST(StreamModeTest, IntroductionPagesTakeFourKeysAndEndWithCodeZero) {
  const RunResult r = RunProgramBinary({}, "1234");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.output.find("PARCELTRON"), std::string::npos);
  EXPECT_NE(r.output.find("Press any key to continue..."), std::string::npos);
}

TEST(StreamModeTest, MenuQuitsOnQAndY) {
  const RunResult r = RunProgramBinary({"/menu"}, "xQY");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.output.find("Are you sure you want to quit (Y)es/(N)o?"), std::string::npos);
}

TEST(StreamModeTest, EndedInputCannotHangTheProgram) {
  // The menu ignores Enter: the program ends itself once the input is gone.
  const RunResult r = RunProgramBinary({"/MENU"}, "");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.errors,
            "parceltron: standard input: the keys ended while the program waited for one (code "
            "100)\n");
}

TEST(StreamModeTest, OutputIsUtf8Text) {
  const RunResult r = RunProgramBinary({"/MENU"}, "QY");
  // Every byte above 127 is part of a well-formed UTF-8 sequence.
  for (size_t i = 0; i < r.output.size();) {
    const unsigned char c = static_cast<unsigned char>(r.output[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    ASSERT_GE(extra, 0) << "at byte " << i;
    for (int k = 1; k <= extra; ++k)
      ASSERT_EQ(static_cast<unsigned char>(r.output[i + k]) >> 6, 2) << "at byte " << i;
    i += static_cast<size_t>(extra) + 1;
  }
}

}  // namespace
}  // namespace pt
