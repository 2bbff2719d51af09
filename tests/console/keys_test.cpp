#include "console/console.h"
#include "support/program_fixture.h"

namespace pt {
namespace {

using KeysTest = ProgramTest;

TEST_F(KeysTest, ExtendedKeyIsConsumedWhole) {
  platform.PushExtendedKey(72);  // cursor up
  platform.PushKeys("a");
  Byte first = 9, second = 9;
  WaitKeyPair(p, first, second);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 72);
  WaitKeyPair(p, first, second);
  EXPECT_EQ(first, 'a');
}

TEST_F(KeysTest, KeysTypedAheadAreAllKept) {
  platform.PushKeys("ab");
  Byte first = 0, second = 77;
  ReadKeyPair(p, first, second);
  EXPECT_EQ(first, 'a');
  EXPECT_EQ(second, 77);  // not read: keeps its value
  ReadKeyPair(p, first, second);
  EXPECT_EQ(first, 'b');
}

TEST_F(KeysTest, ReadWithNothingWaitingLeavesBothVariables) {
  Byte first = 5, second = 6;
  ReadKeyPair(p, first, second);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(second, 6);
}

TEST_F(KeysTest, WaitingPollsUntilADelayedKeyArrives) {
  platform.PushKey('k', 3);
  Byte first = 0, second = 0;
  WaitKeyPair(p, first, second);
  EXPECT_EQ(first, 'k');
  EXPECT_GE(platform.KeyWaitingPolls(), 3);
}

// A platform whose input has ended: every key is an Enter.
class EndedInput : public HeadlessPlatform {
 public:
  bool KeyWaiting() override { return true; }
  Byte ReadKeyByte() override {
    ++answered;
    return 13;
  }
  void WaitForKey() override {}
  int KeysAfterInputEnded() const override { return answered; }
  int answered = 0;
};

TEST(EndedInputTest, ProgramEndsWithCodeOneAfterSixteenEnters) {
  EndedInput platform;
  Program p(platform);
  int reads = 0;
  try {
    for (;;) {
      Byte first = 0, second = 0;
      WaitKeyPair(p, first, second);
      ASSERT_EQ(first, 13);
      ++reads;
    }
  } catch (const ExitRequest& e) {
    EXPECT_EQ(e.code, 1);
  }
  EXPECT_EQ(reads, 16);
}

}  // namespace
}  // namespace pt
