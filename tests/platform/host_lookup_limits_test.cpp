// A name looked up without regard to case while the process has no file
// descriptor left: "too many open files", so a caller can give one back,
// never "not found" for a file that is there.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/host/host_paths.h"

namespace pt {
namespace {

TEST(HostLookupLimitsTest, NoDescriptorLeftIsTooManyOpenFiles) {
  // A long name is looked for in a listing, a short one by its spellings.
  const struct {
    const char* hostName;
    const char* dosName;
  } cases[] = {{"Mixed.adr", "MIXED.ADR"}, {"7.adr", "7.ADR"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dosName);
    char dirTemplate[] = "/tmp/ptlimitXXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::string dir = dirTemplate;
    std::ofstream(dir + "/" + c.hostName) << "x";

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::string hostName;
      // With a descriptor to spare the look-up finds the file.
      if (FindEntry(dir, Text(c.dosName), hostName) != kOk || hostName != c.hostName) _exit(10);
      struct rlimit limit = {16, 16};
      setrlimit(RLIMIT_NOFILE, &limit);
      while (open("/dev/null", O_RDONLY) >= 0) {
      }
      _exit(FindEntry(dir, Text(c.dosName), hostName));
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), kTooManyOpenFiles);
  }
}

}  // namespace
}  // namespace pt
