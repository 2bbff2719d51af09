// The test platform's keys, screen and machine settings.
#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"
#include "platform/scan_codes.h"
#include "support/program_end.h"

namespace pt {
namespace {

TEST(HeadlessKeys, ScriptedKeysArriveInOrderAndReadingPastTheEndThrows) {
  HeadlessPlatform p;
  p.PushKeys("ab");
  // An extended key is two bytes, a 0 and then its scan code, so a reader that gets 0 must read
  // once more.
  p.PushExtendedKey(scan::kUp);
  ASSERT_TRUE(p.KeyWaiting());
  EXPECT_EQ(p.ReadKeyByte(), 'a');
  EXPECT_EQ(p.ReadKeyByte(), 'b');
  EXPECT_EQ(p.ReadKeyByte(), 0);
  ASSERT_TRUE(p.KeyWaiting()) << "the scan code arrives together with the 0";
  EXPECT_EQ(p.ReadKeyByte(), scan::kUp);
  EXPECT_EQ(p.PendingKeys(), 0u);
  EXPECT_FALSE(p.KeyWaiting());
  // A read or a wait with no key left would never end, so both throw and the test stops.
  EXPECT_THROW(p.ReadKeyByte(), KeyScriptEnded);
  EXPECT_THROW(p.WaitForKey(), KeyScriptEnded);
}

TEST(HeadlessKeys, AKeyPushedForLaterIsSeenOnlyAfterThatManyPolls) {
  HeadlessPlatform p;
  // The number is how many polls answer no first: three here, and the fourth says yes. This places
  // a key press in the middle of a loop that polls.
  p.PushKey(27, 3);
  EXPECT_FALSE(p.KeyWaiting());
  EXPECT_FALSE(p.KeyWaiting());
  EXPECT_FALSE(p.KeyWaiting());
  EXPECT_TRUE(p.KeyWaiting());
  EXPECT_EQ(p.KeyWaitingPolls(), 4);
  EXPECT_EQ(p.ReadKeyByte(), 27);
}

TEST(HeadlessKeys, WaitingForALateKeyMakesItArriveAtOnce) {
  HeadlessPlatform p;
  // Without the wait, 100 polls would have to go by; WaitForKey skips them all.
  p.PushKey('x', 100);
  p.WaitForKey();
  EXPECT_TRUE(p.KeyWaiting());
  EXPECT_EQ(p.ReadKeyByte(), 'x');
}

TEST(HeadlessScreen, StartsBlankAndRowsReadBackWhatVideoMemoryHolds) {
  HeadlessPlatform p;
  Byte* video = p.VideoMemory();
  // Each cell is two bytes, the character and then its attribute, so the very last byte of video
  // memory is an attribute.
  EXPECT_EQ(video[0], ' ');
  EXPECT_EQ(video[1], kDefaultAttribute);
  EXPECT_EQ(video[kVideoBytes - 1], kDefaultAttribute);
  const std::string hello = "HELLO";
  // Cells count from 0 but rows from 1: one full row plus 2 cells is column 3 of row 2.
  for (size_t i = 0; i < hello.size(); ++i) video[(kScreenColumns + 2 + i) * 2] = hello[i];
  video[(kScreenRows * kScreenColumns - 1) * 2] = 'Z';
  EXPECT_EQ(p.Row(2), "  HELLO" + std::string(73, ' '));
  EXPECT_EQ(p.RowTrimmed(2), "  HELLO");
  EXPECT_EQ(p.RowTrimmed(25), std::string(79, ' ') + "Z");
  // Rows are joined without their trailing blanks. The 23 line ends lead from row 2 to row 25.
  EXPECT_EQ(p.ScreenText(), "\n  HELLO" + std::string(23, '\n') + std::string(79, ' ') + "Z");
  p.SetCursor(7, 2);
  EXPECT_EQ(p.CursorColumn(), 7);
  EXPECT_EQ(p.CursorRow(), 2);
}

TEST(HeadlessScreen, SettingTheVideoModeClearsTheScreenButRecordingTheStartModeDoesNot) {
  HeadlessPlatform p;
  EXPECT_EQ(p.VideoMode(), 3);
  Byte start = 0, end = 0;
  p.ReadCursorShape(start, end);
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 7);

  p.VideoMemory()[0] = 'X';
  p.VideoMemory()[1] = 0x70;
  // Only the mode number changes here; the 'X' stays on the screen.
  p.SetVideoModeValue(7);
  EXPECT_EQ(p.VideoMode(), 7);
  EXPECT_EQ(p.RowTrimmed(1), "X");

  p.SetCursorShape(4, 7);
  p.SetCursor(10, 10);
  // A real mode change also resets the attributes, puts the cursor back at column 1 and restores
  // its shape to 6 and 7.
  p.SetVideoMode(3);
  EXPECT_EQ(p.VideoMode(), 3);
  EXPECT_EQ(p.RowTrimmed(1), "");
  EXPECT_EQ(p.VideoMemory()[1], kDefaultAttribute);
  EXPECT_EQ(p.CursorColumn(), 1);
  EXPECT_EQ(p.CursorShapeStart(), 6);
  EXPECT_EQ(p.CursorShapeEnd(), 7);
}

TEST(HeadlessMachine, RecordsStreamOutputBeepsAndSettings) {
  HeadlessPlatform p;
  for (char c : std::string("OK\r\n")) p.StreamOutput(static_cast<Byte>(c));
  p.Beep();
  p.Beep();
  EXPECT_EQ(p.StreamText(), "OK\r\n");
  EXPECT_EQ(p.BeepCount(), 2);
  p.ClearStreamText();
  EXPECT_EQ(p.StreamText(), "");

  EXPECT_FALSE(p.SnowSuppression());
  EXPECT_TRUE(p.BreakCheck());
  p.SetSnowSuppression(true);
  p.SetBreakCheck(false);
  EXPECT_TRUE(p.SnowSuppression());
  EXPECT_FALSE(p.BreakCheck());

  // The minor number starts at 9 so that the 0 read back must have been written by the call.
  Byte major = 0, minor = 9;
  p.DosVersion(major, minor);
  EXPECT_EQ(major, 5);
  EXPECT_EQ(minor, 0);
  p.SetDosVersionValue(1, 25);
  p.DosVersion(major, minor);
  EXPECT_EQ(major, 1);
  EXPECT_EQ(minor, 25);
}

TEST(HeadlessMachine, ExitThrowsItsCode) {
  HeadlessPlatform p;
  // Exit throws instead of ending the process, so the test can go on and compare the code.
  EXPECT_EQ(ExitCodeOf([&] { p.Exit(1); }), 1);
}

TEST(HeadlessMachine, ChildProgramsAreRecordedAndGiveTheSetResult) {
  HeadlessPlatform p;
  EXPECT_EQ(p.RunChild("C:\\COMMAND.COM"), kOk);
  // The result holds for the runs that follow; a child that fails to start is recorded like the
  // others.
  p.SetChildResult(kFileNotFound);
  EXPECT_EQ(p.RunChild("A:\\NONE.COM"), kFileNotFound);
  EXPECT_EQ(p.ChildrenRun(), (std::vector<std::string>{"C:\\COMMAND.COM", "A:\\NONE.COM"}));
}

}  // namespace
}  // namespace pt
