/*
 * Checks how raw key input becomes Key values, each a pair of code and scan. A plain key has scan
 * 0, a cursor key has code 0, and characters 1 to 31 entered as such carry both. ReadKey waits for
 * a key, PollKey returns at once with or without one, and DropWaitingKeys empties what has
 * arrived. The last test replaces the platform by one whose input has ended.
 */
#include "console/console.h"
#include "platform/scan_codes.h"
#include "support/program_fixture.h"

namespace pt {
namespace {

using KeysTest = ProgramTest;

// If part of the extended key were left behind, it would come out as the next key in place of the
// "a".
TEST_F(KeysTest, ExtendedKeyIsConsumedWhole) {
  platform.PushExtendedKey(scan::kUp);
  platform.PushKeys("a");
  EXPECT_EQ(ReadKey(p), (Key{0, scan::kUp}));
  EXPECT_EQ(ReadKey(p), (Key{'a', 0}));
}

// Code 30 arrives both ways here, and the scan alone tells them apart: {30, 0} is a control key,
// while the same code with its scan is a character to be entered.
TEST_F(KeysTest, TheCharactersOfCodes1To31ComeAsThoseCodesWithTheirScan) {
  platform.PushExtendedKey(scan::kCharacter30);
  platform.PushExtendedKey(scan::kCharacter31);
  platform.PushKeys("\x1e");
  EXPECT_EQ(ReadKey(p), (Key{30, scan::kCharacter30}));
  EXPECT_EQ(ReadKey(p), (Key{31, scan::kCharacter31}));
  EXPECT_EQ(ReadKey(p), (Key{30, 0}));
  EXPECT_FALSE((Key{30, 0}).IsCharacter());
  for (Byte code = 1; code <= 31; ++code) {
    platform.PushExtendedKey(scan::Character(code));
    const Key key = ReadKey(p);
    EXPECT_EQ(key, (Key{code, scan::Character(code)}));
    EXPECT_TRUE(key.IsCharacter());
  }
  // The scans next to them are no characters.
  EXPECT_EQ(scan::CodeOfCharacter(scan::Character(1) - 1), 0);
  EXPECT_EQ(scan::CodeOfCharacter(scan::Character(31) + 1), 0);
}

TEST_F(KeysTest, PollReadsOneKeyAtATimeAndNothingWhenNoneIsWaiting) {
  EXPECT_EQ(PollKey(p), std::nullopt);
  platform.PushKeys("ab");
  EXPECT_EQ(PollKey(p), (Key{'a', 0}));
  EXPECT_EQ(PollKey(p), (Key{'b', 0}));
  EXPECT_EQ(PollKey(p), std::nullopt);
}

TEST_F(KeysTest, DroppingTakesEveryWaitingKeyAndNoMore) {
  platform.PushKeys("ab");
  platform.PushExtendedKey(scan::kDown);
  DropWaitingKeys(p);
  EXPECT_FALSE(KeyIsWaiting(p));
  // The key shows up after three polls, so it is not waiting yet when the keys are dropped.
  platform.PushKey('k', 3);
  DropWaitingKeys(p);  // not yet arrived: not waited for
  EXPECT_EQ(ReadKey(p).code, 'k');
}

TEST_F(KeysTest, WaitingPollsUntilADelayedKeyArrives) {
  platform.PushKey('k', 3);
  EXPECT_EQ(ReadKey(p).code, 'k');
  EXPECT_GE(platform.KeyWaitingPolls(), 3);
}

// A platform whose input has ended: every key is an Enter.
class EndedInput : public HeadlessPlatform {
 public:
  // Claims a waiting key at all times, so a reader that waits for input would never stop by
  // itself.
  bool KeyWaiting() override { return true; }
  Byte ReadKeyByte() override {
    ++answered;
    return 13;
  }
  void WaitForKey() override {}
  int KeysAfterInputEnded() const override { return answered; }
  int answered = 0;
};

// Sixteen reads return the Enter and the seventeenth ends the program with code 1. Without such a
// limit, a loop asking for another key would run forever on ended input.
TEST(EndedInputTest, ProgramEndsWithCodeOneAfterSixteenEnters) {
  EndedInput platform;
  Program p(platform);
  int reads = 0;
  EXPECT_EQ(ExitCodeOf([&] {
              for (;;) {
                if (ReadKey(p).code != 13) return;
                ++reads;
              }
            }),
            1);
  EXPECT_EQ(reads, 16);
}

}  // namespace
}  // namespace pt
