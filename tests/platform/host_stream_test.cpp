/*
 * Drives the host platform over two pipes, one for keys and one for output, as when a program's
 * input and output are redirected. Type and EndInput play the user, and Output collects what the
 * platform has written so far. The platform buffers its output, so text is looked for after the
 * platform is destroyed or while it waits for a key.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "platform/host/host_platform.h"

namespace pt {
namespace {

class HostStreamTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe2(keys_, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(screen_, O_CLOEXEC), 0);
    platform_ = MakeHostPlatform(HostOptions{keys_[0], screen_[1], true});
  }
  void TearDown() override {
    // The platform goes first, because it still writes its buffered output to screen_[1] as it
    // ends.
    platform_.reset();
    for (int fd : {keys_[0], keys_[1], screen_[0], screen_[1]})
      if (fd >= 0) close(fd);
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(keys_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void EndInput() {
    close(keys_[1]);
    // Marks the end as closed, so that TearDown does not close the same number again.
    keys_[1] = -1;
  }
  // What reached the output within the time given.
  std::string Output(int waitMs) {
    std::string out;
    pollfd fd = {screen_[0], POLLIN, 0};
    while (poll(&fd, 1, waitMs) > 0) {
      char buffer[256];
      const ssize_t n = read(screen_[0], buffer, sizeof buffer);
      if (n <= 0) break;
      out.append(buffer, static_cast<size_t>(n));
      // Only the first bytes are waited for; after them the loop takes what is already there. The
      // write end stays open in the test, so the empty pipe ends the loop, not an end of file.
      waitMs = 0;
    }
    return out;
  }

  int keys_[2] = {-1, -1};
  int screen_[2] = {-1, -1};
  std::unique_ptr<Platform> platform_;
};

TEST_F(HostStreamTest, KeysAreTheInputBytesThenEnterWhenTheInputHasEnded) {
  Type(std::string("a\x1b[A\0", 5));
  EndInput();
  std::string keys;
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(platform_->KeyWaiting());
    keys += static_cast<char>(platform_->ReadKeyByte());
  }
  EXPECT_EQ(keys, std::string("a\x1b[A\0", 5));  // no escape parsing
  // Counts just the Enters supplied after the end: 0 after the five real bytes, 2 after the two
  // reads below.
  EXPECT_EQ(platform_->KeysAfterInputEnded(), 0);
  EXPECT_TRUE(platform_->KeyWaiting());
  platform_->WaitForKey();  // returns at once
  EXPECT_EQ(platform_->ReadKeyByte(), 13);
  EXPECT_EQ(platform_->ReadKeyByte(), 13);
  EXPECT_EQ(platform_->KeysAfterInputEnded(), 2);
}

TEST_F(HostStreamTest, NoKeyIsWaitingBeforeOneIsTyped) {
  EXPECT_FALSE(platform_->KeyWaiting());
  Type("x");
  EXPECT_TRUE(platform_->KeyWaiting());
  EXPECT_EQ(platform_->ReadKeyByte(), 'x');
}

TEST_F(HostStreamTest, OutputIsUtf8TextWithControlsAsThemselves) {
  for (Byte c : {Byte{0xC9}, Byte{'A'}, Byte{13}, Byte{10}, Byte{7}, Byte{8}, Byte{1}, Byte{12},
                 Byte{0}, Byte{255}})
    platform_->StreamOutput(c);
  // These three calls add nothing to the stream: the single \a expected below comes from the byte
  // 7.
  platform_->SetCursor(10, 10);
  platform_->SetVideoMode(3);
  platform_->Beep();
  platform_.reset();  // the end flushes
  EXPECT_EQ(Output(1000), "\u2554A\r\n\a\b\u263A\u2640 \u00A0");
}

TEST_F(HostStreamTest, ARunOfCharactersGivesTheTextOfItsCharactersOneByOne) {
  const Byte run[] = {'P', 'L', 0xC9, 'A', 13, 10, 7, 8, 1, 127, 12, 0, 255, '~', ' '};
  platform_->StreamOutputRun(run, sizeof run);
  for (Byte c : run) platform_->StreamOutput(c);
  platform_.reset();
  const std::string once = "PL\u2554A\r\n\a\b\u263A\u2302\u2640 \u00A0~ ";
  // The run and the single characters must give the same text, so it appears twice.
  EXPECT_EQ(Output(1000), once + once);
}

TEST_F(HostStreamTest, OutputIsFlushedBeforeTheProgramWaitsForAKey) {
  platform_->StreamOutput('Q');
  std::atomic<bool> sawPrompt = false;
  // Types only after looking for the prompt for at most two seconds, so a missing flush fails the
  // test and does not hang it.
  std::thread user([&] {
    sawPrompt = Output(2000) == "Q";
    Type("y");
  });
  EXPECT_EQ(platform_->ReadKeyByte(), 'y');
  user.join();
  EXPECT_TRUE(sawPrompt);
}

TEST_F(HostStreamTest, ReportsAPcInStreamMode) {
  Byte major = 0, minor = 9, start = 0, end = 0;
  platform_->DosVersion(major, minor);
  EXPECT_EQ(major, 5);
  EXPECT_EQ(minor, 0);
  EXPECT_EQ(platform_->VideoMode(), 3);
  platform_->ReadCursorShape(start, end);
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 7);
  platform_->VideoMemory()[0] = 'X';
  platform_->SetVideoMode(3);
  // Setting the mode clears the screen, even when the mode is unchanged. A cell is a character
  // followed by its attribute.
  EXPECT_EQ(platform_->VideoMemory()[0], ' ');
  EXPECT_EQ(platform_->VideoMemory()[1], kDefaultAttribute);
  // Drives count from 0 for A, so 2 is C.
  EXPECT_EQ(platform_->CurrentDrive(), 2);
}

}  // namespace
}  // namespace pt
