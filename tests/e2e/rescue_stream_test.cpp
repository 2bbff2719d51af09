// A request to end in stream mode, while a script still holds the input
// open: a changed edit text is written first, an unchanged one is not.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/dos_test_support.h"
#include "support/eventually.h"
#include "support/run_binary.h"

namespace pt {
namespace {

// Whether the program has taken every key written to it and sleeps waiting
// for the next: the pipe is empty and the process is asleep.
bool WaitsForInput(pid_t pid, int inputPipe) {
  int unread = -1;
  if (ioctl(inputPipe, FIONREAD, &unread) != 0 || unread != 0) return false;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  // pid, (name), state: the name holds no blank.
  return stat >> field >> field >> field && field == "S";
}

// Runs the editor on keys with the input left open, ends it with SIGTERM
// once it waits for more and returns the wait status.
int StatusAfterRequestToEnd(const std::string& keys, const std::string& dir) {
  int in[2];
  if (pipe(in) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    close(in[1]);
    dup2(open("/dev/null", O_WRONLY), 1);
    dup2(open((dir + "/err").c_str(), O_WRONLY | O_CREAT, 0644), 2);
    if (chdir(dir.c_str()) != 0) _exit(126);
    const std::string path = ProgramPath();
    execl(path.c_str(), path.c_str(), "/MENU", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  const std::string all = "E" + keys;
  EXPECT_EQ(write(in[1], all.data(), all.size()), static_cast<ssize_t>(all.size()));
  EXPECT_TRUE(Eventually([&] { return WaitsForInput(pid, in[1]); }, std::chrono::seconds(10)));
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  close(in[1]);
  return status;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(RescueStreamTest, ChangedTextIsWrittenUnchangedEndsByTheSignal) {
  {
    TemporaryHostDirectory dir;
    const int status = StatusAfterRequestToEnd("one\rtwo", dir.Root());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(Contents(dir.Root() + "/PARCELTRON.SAV"), "one\r\ntwo\r\n\x1a");
    EXPECT_EQ(Contents(dir.Root() + "/err"),
              "parceltron: the unsaved edit text is in " + dir.Root() + "/PARCELTRON.SAV\n");
  }
  {
    TemporaryHostDirectory dir;
    const int status = StatusAfterRequestToEnd("", dir.Root());
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(access((dir.Root() + "/PARCELTRON.SAV").c_str(), F_OK), -1);
  }
}

}  // namespace
}  // namespace pt
