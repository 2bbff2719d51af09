/*
 * Runs the file browser against the real file system, driven by keys from a pipe instead of a
 * keyboard. The test first lists each directory on the way to its file and turns the positions
 * found there into key strokes, then lets EnterFilename read them and checks the name, size and
 * contents it ends with. The listing and the browser must see the same entries in the same order,
 * or the keys lead elsewhere.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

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

// A directory of its own under the build tree (quieter than /tmp, so the
// listings counted below do not change before the browser reads them).
class HostDirectory {
 public:
  HostDirectory() {
    std::string pattern = std::string(PT_BINARY_DIR) + "/browser_host_XXXXXX";
    // mkdtemp fills in the X's in place and makes the directory. If it fails, path_ stays empty,
    // which the test asserts against and the destructor checks.
    if (mkdtemp(pattern.data())) path_ = fs::canonical(pattern);
  }
  ~HostDirectory() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Browsing changes the process's current directory; put it back.
class CurrentDirectoryGuard {
 public:
  ~CurrentDirectoryGuard() {
    std::error_code ignored;
    fs::current_path(start_, ignored);
  }

 private:
  fs::path start_ = fs::current_path();
};

// Where name stands in the browser's list of the DOS directory dir, or -1.
int PositionInListing(Platform& platform, const std::string& dir, const std::string& name) {
  // Listing a directory makes it the current one, which is why the test needs the guard. Positions
  // count from 0, so the result is also the number of ^X presses from the first row.
  if (platform.ChangeDirectory(Text(dir)) != kOk) return -1;
  DirSearch search;
  DirEntryInfo found;
  Byte code = platform.FindFirst(Text("*.*"), kAttrAll, search, found);
  for (int i = 0; code == kOk; ++i) {
    if (found.name.str() == Upper(name)) return i;
    code = platform.FindNext(search, found);
  }
  return -1;
}

TEST(BrowserOnHostTest, PicksALongNamedFileOutOfTheRealFileSystem) {
  HostDirectory dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string fileName = "Mailing list of 1992.adr";
  std::ofstream(dir.path() / fileName) << "0123456";

  std::vector<std::string> components;
  for (const fs::path& part : dir.path().relative_path()) components.push_back(part.string());
  components.push_back(fileName);
  for (const std::string& c : components)
    for (char ch : c)
      if (static_cast<unsigned char>(ch) >= 128 || ch == '\\')
        GTEST_SKIP() << "the build directory's path is not plain ASCII";

  int keyPipe[2];
  ASSERT_EQ(pipe(keyPipe), 0);
  const int output = open("/dev/null", O_WRONLY);
  ASSERT_GE(output, 0);
  // Declared after dir and so destroyed before it: the old current directory is back before the
  // temporary one is removed.
  const CurrentDirectoryGuard restoreCurrentDirectory;
  {
    HostOptions options;
    options.inputFd = keyPipe[0];
    options.outputFd = output;
    options.fullScreen = false;
    std::unique_ptr<Platform> platform = MakeHostPlatform(options);

    // Down from the root one level at a time: ^X to the next name, Enter.
    std::string keys, dosDir = "C:\\", expected = "C:\\";
    // A name at position 2 gives two ^X and an Enter. dosDir is taken before the backslash is
    // added, so C:\HOME is listed next while expected goes on as C:\HOME\.
    for (const std::string& c : components) {
      const int position = PositionInListing(*platform, dosDir, c);
      ASSERT_GE(position, 0) << c << " in " << dosDir;
      keys += std::string(static_cast<size_t>(position), static_cast<char>(Ctrl('X'))) + "\r";
      expected += Upper(c);
      dosDir = expected;
      expected += "\\";
    }
    expected.pop_back();
    ASSERT_EQ(write(keyPipe[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    // With the write end closed, a browser that wants more keys meets the end of input instead of
    // waiting forever.
    close(keyPipe[1]);

    Program p(*platform);
    SelectMessageArea(p);
    Text name("C:");
    p.BrowseResult = FileChosen;
    EnterFilename(p, name);

    EXPECT_EQ(p.BrowseResult, FileChosen);
    EXPECT_EQ(name.str(), expected);
    EXPECT_EQ(p.SelectedFileSize, 7);
    // The browser must have given back all the memory it took for its lists.
    EXPECT_EQ(p.Memory.Free(), p.Memory.Capacity());
    FileHandle handle = kNoFile;
    ASSERT_EQ(platform->OpenFile(name, OpenMode::Read, handle), kOk);
    Byte contents[16] = {};
    uint32_t done = 0;
    EXPECT_EQ(platform->ReadFile(handle, contents, sizeof contents, done), kOk);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(contents), done), "0123456");
    platform->CloseFile(handle);
  }
  close(keyPipe[0]);
  close(output);
}

}  // namespace
}  // namespace pt
