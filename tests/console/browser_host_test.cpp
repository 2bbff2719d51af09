#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "platform/host/host_platform.h"
#include "program.h"

namespace pt {
namespace {

namespace fs = std::filesystem;

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

// A folder of its own that is the root of drive C: for the browse: a child
// process is shut into it (chroot; in a user namespace of its own when not
// root), so the rows counted are those the browser lists, whatever other
// programs do to the real root meanwhile. The check runs in the child, and
// its failures come back as its exit status (their words on its stderr).
class OwnRoot {
 public:
  OwnRoot() {
    char pattern[] = "/tmp/pt_browse_XXXXXX";
    if (mkdtemp(pattern)) path_ = fs::canonical(pattern);
  }
  ~OwnRoot() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

  // Runs check in a child whose root is this folder; false with why when
  // no root of its own can be had here.
  template <class Check>
  void Run(Check check) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      if (!Enter()) _exit(kCannotEnter);
      check();
      _exit(testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    if (WEXITSTATUS(status) == kCannotEnter) {
      GTEST_SKIP() << "no root of its own: neither root nor user namespaces here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "the check in the browsing child failed (its stderr says how)";
  }

 private:
  static constexpr int kCannotEnter = 77;

  bool Enter() {
    if (geteuid() != 0) {
      const uid_t uid = geteuid();
      const gid_t gid = getegid();
      if (unshare(CLONE_NEWUSER) != 0) return false;
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    return chroot(path_.c_str()) == 0 && chdir("/") == 0;
  }

  fs::path path_;
};

// Where name stands in the browser's list of the DOS directory dir, or -1.
int PositionInListing(Platform& platform, const std::string& dir, const std::string& name) {
  if (platform.ChangeDirectory(Text(dir)) != kOk) return -1;
  DirSearch search;
  DirEntryInfo found;
  Byte code = platform.FindFirst(Text("*.*"), kAttrAll, search, found);
  for (int i = 0; code == kOk; ++i) {
    if (found.hostName == name) return i;
    code = platform.FindNext(search, found);
  }
  return -1;
}

// A browse from the root to the host entry fileName, as a user does it:
// ^X to its row, then Enter.
struct Browse {
  std::unique_ptr<Platform> platform;
  FileChoice choice;
  Text name{"C:"};
};
Browse BrowseToEntry(const std::string& fileName) {
  Browse b;
  int keyPipe[2];
  if (pipe(keyPipe) != 0) return b;
  HostOptions options;
  options.inputFd = keyPipe[0];
  options.outputFd = open("/dev/null", O_WRONLY);
  options.fullScreen = false;
  b.platform = MakeHostPlatform(options);
  const int position = PositionInListing(*b.platform, "C:\\", fileName);
  EXPECT_GE(position, 0) << fileName;
  const std::string keys = std::string(static_cast<size_t>(std::max(position, 0)), '\x18') + "\r";
  EXPECT_EQ(write(keyPipe[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  close(keyPipe[1]);
  Program p(*b.platform);
  SelectMessageArea(p);
  b.choice = EnterFilename(p, b.name);
  EXPECT_EQ(p.Memory.Free(), p.Memory.Capacity());
  return b;
}

// What a file holds, read through the platform by its DOS name.
std::string ReadDos(Platform& platform, const Text& name) {
  FileHandle handle = kNoFile;
  if (platform.OpenFile(name, OpenMode::Read, handle) != kOk) return "(not opened)";
  Byte contents[16] = {};
  uint32_t done = 0;
  platform.ReadFile(handle, contents, sizeof contents, done);
  platform.CloseFile(handle);
  return std::string(reinterpret_cast<char*>(contents), done);
}

TEST(BrowserOnHostTest, PicksALongNamedFileOutOfTheRealFileSystem) {
  OwnRoot root;
  ASSERT_FALSE(root.path().empty());
  const std::string fileName = "Mailing list of 1992.adr";
  std::ofstream(root.path() / "Mailing list of 1991.adr") << "older";
  std::ofstream(root.path() / fileName) << "0123456";
  root.Run([&] {
    Browse b = BrowseToEntry(fileName);
    ASSERT_TRUE(b.platform);
    EXPECT_EQ(b.choice.outcome, BrowseOutcome::FileChosen);
    EXPECT_EQ(b.name.str(), "C:\\" + Upper(fileName));
    EXPECT_EQ(b.choice.size, 7);
    EXPECT_EQ(ReadDos(*b.platform, b.name), "0123456");
  });
}

// A row picked in the browser stands for exactly its host entry, though
// others look the same: alike in case, and alike where code page 437 has no
// glyph. Saved under the picked name, the picked file is written, the
// others kept.
TEST(BrowserOnHostTest, ARowStandsForExactlyItsEntryThoughOthersLookTheSame) {
  OwnRoot root;
  ASSERT_FALSE(root.path().empty());
  const std::vector<std::string> files = {"List.adr", "list.adr", "a\u4e00.txt", "a\u4e8c.txt"};
  for (const std::string& f : files) std::ofstream(root.path() / f) << f.substr(0, 6);
  root.Run([&] {
    for (const std::string& picked : {files[1], files[3]}) {
      Browse b = BrowseToEntry(picked);
      ASSERT_TRUE(b.platform);
      ASSERT_EQ(b.choice.outcome, BrowseOutcome::FileChosen);
      Platform& platform = *b.platform;
      EXPECT_EQ(ReadDos(platform, b.name), picked.substr(0, 6));
      DirSearch search;
      DirEntryInfo found;
      ASSERT_EQ(platform.FindFirst(b.name, kAttrAll, search, found), kOk);
      ASSERT_EQ(found.hostName, picked);
      EXPECT_EQ(platform.FindNext(search, found), kNoMoreFiles);

      FileHandle handle = kNoFile;
      uint32_t done = 0;
      ASSERT_EQ(platform.CreateFile(b.name, CreateMode::Replace, handle), kOk);
      platform.WriteFile(handle, reinterpret_cast<const Byte*>("saved"), 5, done);
      ASSERT_EQ(platform.CloseFile(handle), kOk);
      for (const std::string& f : files) {
        std::ifstream in("/" + f);
        std::string text;
        std::getline(in, text);
        EXPECT_EQ(text, f == picked ? "saved" : f.substr(0, 6)) << f;
      }
      for (const std::string& f : files) std::ofstream("/" + f) << f.substr(0, 6);
    }
  });
}

}  // namespace
}  // namespace pt
