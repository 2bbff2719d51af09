// Free space on the host is that of the file system holding the named
// directory, which need not be the working directory's.
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <climits>
#include <filesystem>

#include "host_test_support.h"

namespace pt {
namespace {

int64_t FreeBytes(const std::string& directory) {
  struct statvfs fs;
  if (statvfs(directory.c_str(), &fs) != 0) return -1;
  const int64_t bytes = static_cast<int64_t>(fs.f_bavail) * static_cast<int64_t>(fs.f_frsize);
  return bytes > INT32_MAX ? INT32_MAX : bytes;
}

// A small file system of its own in the test's directory (needs root).
class HostFreeSpaceTest : public HostDirectoryTest {
 protected:
  void SetUp() override {
    HostDirectoryTest::SetUp();
    small_ = HostPathOf("Small");
    std::filesystem::create_directory(small_);
    if (geteuid() != 0 || mount("tmpfs", small_.c_str(), "tmpfs", 0, "size=4m") != 0)
      GTEST_SKIP() << "no file system of its own can be mounted here";
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) umount2(small_.c_str(), MNT_DETACH);
    HostDirectoryTest::TearDown();
  }
  std::string small_;
  bool mounted_ = false;
};

TEST_F(HostFreeSpaceTest, IsThatOfTheFileSystemHoldingTheNamedDirectory) {
  const int64_t small = FreeBytes(small_);
  ASSERT_NE(small, FreeBytes("."));
  EXPECT_EQ(P().FreeSpaceOf(Text("SMALL\\")), small);
  EXPECT_EQ(P().FreeSpaceOf(Text("small\\list.adr")), small);
  EXPECT_EQ(P().FreeSpaceOf(Text("SMALL")), FreeBytes("."));  // the directory's own entry
  EXPECT_EQ(P().FreeSpaceOf(Text("NOSUCH\\")), FreeBytes("."));
  EXPECT_EQ(P().FreeSpaceOf(Text("Q:\\")), -1);
  EXPECT_EQ(P().FreeSpaceOf(Text("1:\\")), -1);
}

}  // namespace
}  // namespace pt
