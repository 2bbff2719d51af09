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

// A directory of its own under the build tree, in a parent that only one
// test uses (made when the build is configured), so that no listing counted
// below changes before the browser reads it.
class HostDirectory {
 public:
  explicit HostDirectory(const char* test) {
    std::string pattern = std::string(PT_BINARY_DIR) + "/browser_host/" + test + "/XXXXXX";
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

TEST(BrowserOnHostTest, PicksALongNamedFileOutOfTheRealFileSystem) {
  HostDirectory dir("long_name");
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

  // Rows are counted in a listing of the real folders, which other
  // programs may change before the browser lists them again: a run that
  // ends anywhere else is tried again, a few times at most.
  const CurrentDirectoryGuard restoreCurrentDirectory;
  for (int attempt = 1;; ++attempt) {
    int keyPipe[2];
    ASSERT_EQ(pipe(keyPipe), 0);
    const int output = open("/dev/null", O_WRONLY);
    ASSERT_GE(output, 0);
    bool again = false;
    {
      HostOptions options;
      options.inputFd = keyPipe[0];
      options.outputFd = output;
      options.fullScreen = false;
      std::unique_ptr<Platform> platform = MakeHostPlatform(options);

      // Down from the root one level at a time: ^X to the next name, Enter.
      std::string keys, dosDir = "C:\\", expected = "C:\\";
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
      close(keyPipe[1]);

      Program p(*platform);
      SelectMessageArea(p);
      Text name("C:");
      const FileChoice choice = EnterFilename(p, name);
      again = name.str() != expected && attempt < 5;
      if (!again) {
        EXPECT_EQ(choice.outcome, BrowseOutcome::FileChosen);
        EXPECT_EQ(name.str(), expected);
        EXPECT_EQ(choice.size, 7);
        EXPECT_EQ(p.Memory.Free(), p.Memory.Capacity());
        FileHandle handle = kNoFile;
        ASSERT_EQ(platform->OpenFile(name, OpenMode::Read, handle), kOk);
        Byte contents[16] = {};
        uint32_t done = 0;
        EXPECT_EQ(platform->ReadFile(handle, contents, sizeof contents, done), kOk);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(contents), done), "0123456");
        platform->CloseFile(handle);
      }
    }
    close(keyPipe[0]);
    close(output);
    if (!again) break;
  }
}

// Browses from the root of drive C: to the host file dir/fileName, as a user
// would, and checks that the name returned opens exactly that file.
class PickedRowTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir.path().empty());
    for (const fs::path& part : dir.path().relative_path())
      for (char ch : part.string())
        if (static_cast<unsigned char>(ch) >= 128 || ch == '\\')
          GTEST_SKIP() << "the build directory's path is not plain ASCII";
    output = open("/dev/null", O_WRONLY);
  }
  void TearDown() override {
    platform.reset();
    close(keyPipe[0]);
    close(output);
  }

  // The DOS name the browser returns for the host file fileName in dir.
  // Rows are counted in a listing of the real folders, which other
  // programs may change before the browser lists them again: a browse
  // that ends outside dir is tried again, a few times at most. Each gets a
  // platform of its own whose keys end, so none can wait for more.
  Text Browse(const std::string& fileName) {
    std::vector<std::string> components;
    for (const fs::path& part : dir.path().relative_path()) components.push_back(part.string());
    for (int attempt = 1;; ++attempt) {
      platform.reset();
      if (keyPipe[0] >= 0) close(keyPipe[0]);
      EXPECT_EQ(pipe(keyPipe), 0);
      HostOptions options;
      options.inputFd = keyPipe[0];
      options.outputFd = output;
      options.fullScreen = false;
      platform = MakeHostPlatform(options);
      std::string keys, dosDir = "C:\\";
      for (const std::string& c : components) {
        keys += RowKeys(dosDir, c);
        dosDir += Upper(c) + "\\";
      }
      keys += RowKeys(dosDir, fileName);
      EXPECT_EQ(write(keyPipe[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
      close(keyPipe[1]);
      Program p(*platform);
      SelectMessageArea(p);
      Text name("C:");
      const BrowseOutcome outcome = EnterFilename(p, name).outcome;
      if (name.str().rfind(dosDir, 0) == 0 || attempt == 5) {
        EXPECT_EQ(outcome, BrowseOutcome::FileChosen);
        return name;
      }
    }
  }

  // ^X to the row of name in the listing of dosDir, then Enter.
  std::string RowKeys(const std::string& dosDir, const std::string& name) {
    const int position = PositionInListing(*platform, dosDir, name);
    EXPECT_GE(position, 0) << name << " in " << dosDir;
    return std::string(static_cast<size_t>(std::max(position, 0)), '\x18') + "\r";
  }

  std::string ReadDos(const Text& name) {
    FileHandle handle = kNoFile;
    if (platform->OpenFile(name, OpenMode::Read, handle) != kOk) return "(not opened)";
    Byte contents[16] = {};
    uint32_t done = 0;
    platform->ReadFile(handle, contents, sizeof contents, done);
    platform->CloseFile(handle);
    return std::string(reinterpret_cast<char*>(contents), done);
  }

  std::string ReadHost(const std::string& fileName) {
    std::ifstream in(dir.path() / fileName);
    std::string contents;
    std::getline(in, contents);
    return contents;
  }

  HostDirectory dir{"picked_row"};
  CurrentDirectoryGuard restoreCurrentDirectory;
  int keyPipe[2] = {-1, -1};
  int output = -1;
  std::unique_ptr<Platform> platform;
};

TEST_F(PickedRowTest, ARowStandsForExactlyItsEntryThoughOthersLookTheSame) {
  // Alike in case, and alike where code page 437 has no glyph.
  const std::vector<std::string> files = {"List.adr", "list.adr", "a\u4e00.txt", "a\u4e8c.txt"};
  for (const std::string& f : files) std::ofstream(dir.path() / f) << f.substr(0, 6);
  for (const std::string& picked : {files[1], files[3]}) {
    const Text name = Browse(picked);
    EXPECT_EQ(ReadDos(name), picked.substr(0, 6)) << picked;
    DirSearch search;
    DirEntryInfo found;
    ASSERT_EQ(platform->FindFirst(name, kAttrAll, search, found), kOk);
    // Only the picked file of the test's own directory may be written below.
    ASSERT_EQ(found.hostName, picked);
    EXPECT_EQ(platform->FindNext(search, found), kNoMoreFiles);

    // Saved under the picked name: the picked file is written, the other kept.
    FileHandle handle = kNoFile;
    ASSERT_EQ(platform->CreateFile(name, CreateMode::Replace, handle), kOk);
    uint32_t done = 0;
    platform->WriteFile(handle, reinterpret_cast<const Byte*>("saved"), 5, done);
    ASSERT_EQ(platform->CloseFile(handle), kOk);
    for (const std::string& f : files)
      EXPECT_EQ(ReadHost(f), f == picked ? "saved" : f.substr(0, 6)) << f;
    for (const std::string& f : files) std::ofstream(dir.path() / f) << f.substr(0, 6);
  }
}

}  // namespace
}  // namespace pt
