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
#include "support/host_files.h"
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

// A script's keys are answers: a replace-all with keys behind it is never
// interrupted, and a script that ends in the editor leaves the text as typed
// (no made-up Enter splits it) in the rescue file, with a line that says why.
TEST(RescueStreamTest, AScriptIsNeverAnInterruptionAndItsEndRescuesTheText) {
  struct Case {
    const char* what;
    std::string keys;
    int exitCode;
    std::string file, contents, errors;
  } cases[] = {
      {"replace-all, then save and quit",
       "E\x0b\x0cYA.ADR\r\rHELLO\x11\x01YSTREET\r\rROAD\r\rA\x0b\x13\x1bYQY", 0, "A.ADR",
       "HELLOROAD ROAD\r\n\x1a", ""},
      {"the keys end in the editor", "E\x0b\x0cYA.ADR\r\rone\rtwo", 1, "PARCELTRON.SAV",
       "one\r\ntwoSTREET STREET\r\n\x1a",
       "parceltron: standard input: the keys ended while the program waited for one (code "
       "100)\nparceltron: the unsaved edit text is in DIR/PARCELTRON.SAV\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TemporaryHostDirectory dir;
    WriteAll(dir.Root() + "/A.ADR", "STREET STREET\r\n");
    const RunResult r = RunProgramBinary({"/MENU"}, c.keys, dir.Root());
    EXPECT_EQ(r.exitCode, c.exitCode);
    EXPECT_EQ(Contents(dir.Root() + "/" + c.file), c.contents);
    std::string errors = c.errors;
    if (const size_t at = errors.find("DIR"); at != std::string::npos)
      errors.replace(at, 3, dir.Root());
    EXPECT_EQ(r.errors, errors);
  }
}

}  // namespace
}  // namespace pt
