// The DOS behaviour both platforms promise, checked against each of them:
// the headless platform the program's tests run on and the host platform
// over a temporary directory. A rule that holds for one and not the other
// would let the tests pass while the real program does something else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dos_test_support.h"
#include "platform/headless/headless_platform.h"
#include "platform/host/host_platform.h"

namespace pt {
namespace {

// A platform whose current directory starts empty, and the test's own hand
// on that directory. Names below are relative, with "\" between components.
class DosWorld {
 public:
  virtual ~DosWorld() = default;
  virtual Platform& P() = 0;
  // attributes: kAttrReadOnly and kAttrHidden (a hidden name starts with a
  // dot, which is how the host marks it).
  virtual void AddFile(const std::string& name, const std::string& contents,
                       Byte attributes = 0) = 0;
  virtual void AddDirectory(const std::string& name) = 0;
  // Under exactly this name, as the test wrote it.
  virtual bool Exists(const std::string& name) = 0;
  virtual std::string Contents(const std::string& name) = 0;
  // Runs body with room for only `room` more bytes in a file; what body
  // returns is handed back.
  virtual std::string WithDiskFull(uint32_t room,
                                   const std::function<std::string(Platform&)>& body) = 0;
};

class HeadlessWorld : public DosWorld {
 public:
  Platform& P() override { return platform_; }
  void AddFile(const std::string& name, const std::string& contents, Byte attributes) override {
    platform_.AddFile(name, contents, static_cast<Byte>(kAttrArchive | attributes));
  }
  void AddDirectory(const std::string& name) override { platform_.AddDirectory(name); }
  bool Exists(const std::string& name) override { return platform_.Exists(name); }
  std::string Contents(const std::string& name) override { return platform_.FileContents(name); }
  std::string WithDiskFull(uint32_t room,
                           const std::function<std::string(Platform&)>& body) override {
    platform_.SetFreeSpace('C', static_cast<int32_t>(room));
    return body(platform_);
  }

 private:
  HeadlessPlatform platform_;
};

class HostWorld : public DosWorld {
 public:
  HostWorld() : nullFd_(open("/dev/null", O_RDWR)) {
    platform_ = MakeHostPlatform(HostOptions{nullFd_, nullFd_, false});
  }
  ~HostWorld() override {
    platform_.reset();
    close(nullFd_);
  }

  Platform& P() override { return *platform_; }
  void AddFile(const std::string& name, const std::string& contents, Byte attributes) override {
    const std::string path = HostPathOf(name);
    if ((attributes & kAttrHidden) && std::filesystem::path(path).filename().string()[0] != '.')
      throw std::invalid_argument("a hidden host name starts with a dot");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
    chmod(path.c_str(), (attributes & kAttrReadOnly) ? 0444 : 0644);
  }
  void AddDirectory(const std::string& name) override {
    std::filesystem::create_directories(HostPathOf(name));
  }
  bool Exists(const std::string& name) override {
    struct stat st;
    return lstat(HostPathOf(name).c_str(), &st) == 0;
  }
  std::string Contents(const std::string& name) override {
    std::ifstream in(HostPathOf(name), std::ios::binary);
    if (!in) throw std::out_of_range(name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The file-size limit is the disk that fills up; it is set in a child
  // process so that the test keeps its own.
  std::string WithDiskFull(uint32_t room,
                           const std::function<std::string(Platform&)>& body) override {
    int channel[2];
    if (pipe(channel) != 0) return "<no pipe>";
    const pid_t child = fork();
    if (child == 0) {
      close(channel[0]);
      struct rlimit limit = {room, room};
      setrlimit(RLIMIT_FSIZE, &limit);
      const std::string result = body(*platform_);
      const ssize_t ignored = write(channel[1], result.data(), result.size());
      (void)ignored;
      _exit(0);
    }
    close(channel[1]);
    std::string result;
    char buffer[256];
    ssize_t n;
    while ((n = read(channel[0], buffer, sizeof buffer)) > 0) result.append(buffer, n);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return result;
  }

 private:
  std::string HostPathOf(std::string name) const {
    for (char& c : name)
      if (c == '\\') c = '/';
    return directory_.Root() + "/" + name;
  }

  TemporaryHostDirectory directory_;
  int nullFd_ = -1;
  std::unique_ptr<Platform> platform_;
};

enum class Kind { Headless, Host };
void PrintTo(Kind kind, std::ostream* os) { *os << (kind == Kind::Headless ? "headless" : "host"); }

class PlatformContract : public testing::TestWithParam<Kind> {
 protected:
  void SetUp() override {
    if (GetParam() == Kind::Headless)
      world_ = std::make_unique<HeadlessWorld>();
    else
      world_ = std::make_unique<HostWorld>();
  }
  void TearDown() override { world_.reset(); }

  DosWorld& W() { return *world_; }
  Platform& P() { return world_->P(); }

  std::string ReadDos(const Text& name) { return ReadWholeFile(P(), name); }
  Byte WriteDos(FileHandle h, const std::string& bytes, uint32_t* stored = nullptr) {
    return WriteBytes(P(), h, bytes, stored);
  }

  // Creates name, writes bytes and closes: "" when all went well.
  std::string CreateAndWrite(const Text& name, CreateMode mode, const std::string& bytes) {
    FileHandle h = kNoFile;
    if (const Byte code = P().CreateFile(name, mode, h); code != kOk)
      return "create " + std::to_string(code);
    if (const Byte code = WriteDos(h, bytes); code != kOk) return "write " + std::to_string(code);
    if (const Byte code = P().CloseFile(h); code != kOk) return "close " + std::to_string(code);
    return "";
  }

  struct Found {
    std::string name;
    int attributes;
    bool operator==(const Found&) const = default;
  };
  std::vector<Found> Search(const Text& pattern, Byte mask) {
    DirSearch search;
    DirEntryInfo entry;
    std::vector<Found> found;
    for (Byte code = P().FindFirst(pattern, mask, search, entry); code == kOk;
         code = P().FindNext(search, entry))
      found.push_back({entry.name.str(), entry.attributes});
    return found;
  }

  std::unique_ptr<DosWorld> world_;
};

TEST_P(PlatformContract, AnExclusiveCreateNeverOverwritesAnyCaseOfTheName) {
  EXPECT_EQ(CreateAndWrite("Fresh.Txt", CreateMode::Exclusive, "first"), "");
  FileHandle h = kNoFile;
  EXPECT_EQ(P().CreateFile("FRESH.TXT", CreateMode::Exclusive, h), kFileExists);
  EXPECT_EQ(P().CreateFile("fresh.txt", CreateMode::Exclusive, h), kFileExists);
  EXPECT_EQ(h, kNoFile);
  EXPECT_EQ(W().Contents("Fresh.Txt"), "first");
}

TEST_P(PlatformContract, ADeleteRemovesOnlyAWritableFile) {
  W().AddFile("Gone.Txt", "text");
  W().AddFile("KEPT.TXT", "text", kAttrReadOnly);
  W().AddDirectory("DIR");
  EXPECT_EQ(P().DeleteFile("GONE.TXT"), kOk);
  EXPECT_FALSE(W().Exists("Gone.Txt"));
  EXPECT_EQ(P().DeleteFile("GONE.TXT"), kFileNotFound);
  EXPECT_EQ(P().DeleteFile("KEPT.TXT"), kAccessDenied);
  EXPECT_EQ(P().DeleteFile("DIR"), kAccessDenied);
  EXPECT_EQ(P().DeleteFile("NUL"), kFileNotFound);
  EXPECT_EQ(W().Contents("KEPT.TXT"), "text");
  EXPECT_TRUE(W().Exists("DIR"));
}

TEST_P(PlatformContract, AReplacementTakesThePlaceOfTheOldFileAtItsClose) {
  W().AddFile("SAVE.TXT", "old text");
  FileHandle h = kNoFile;
  ASSERT_EQ(P().CreateFile("save.txt", CreateMode::Replace, h), kOk);
  EXPECT_EQ(WriteDos(h, "new"), kOk);
  EXPECT_EQ(W().Contents("SAVE.TXT"), "old text");
  EXPECT_EQ(ReadDos("SAVE.TXT"), "old text");
  ASSERT_EQ(P().CloseFile(h), kOk);
  EXPECT_EQ(W().Contents("SAVE.TXT"), "new");
  EXPECT_EQ(Search("*.*", 0), (std::vector<Found>{{"SAVE.TXT", kAttrArchive}}));
}

TEST_P(PlatformContract, AReplacementCutShortByAFullDiskLeavesTheOldFile) {
  W().AddFile("SAVE.TXT", "precious");
  const std::string seen = W().WithDiskFull(16, [](Platform& p) {
    FileHandle h = kNoFile;
    if (const Byte code = p.CreateFile("SAVE.TXT", CreateMode::Replace, h); code != kOk)
      return "create " + std::to_string(code);
    const std::string bytes(100, 'x');
    uint32_t stored = 0;
    const Byte write = p.WriteFile(h, reinterpret_cast<const Byte*>(bytes.data()), 100, stored);
    const Byte close = p.CloseFile(h);
    return "write " + std::to_string(write) + (stored < 100 ? " short" : " whole") + ", close " +
           std::to_string(close);
  });
  // The short write is the caller's to report; the close adds nothing.
  EXPECT_EQ(seen, "write 0 short, close 0");
  EXPECT_EQ(W().Contents("SAVE.TXT"), "precious");
  EXPECT_EQ(Search("*.*", kAttrHidden), (std::vector<Found>{{"SAVE.TXT", kAttrArchive}}));
}

TEST_P(PlatformContract, ANameWithAWildcardIsNoFileToCreate) {
  for (const char* name : {"*.XYZ", "A?.OUT", "*"})
    for (CreateMode mode : {CreateMode::Truncate, CreateMode::Exclusive, CreateMode::Replace}) {
      EXPECT_EQ(CreateAndWrite(Text(name), mode, "x"), "create 3") << name;
      EXPECT_FALSE(W().Exists(name)) << name;
    }
}

TEST_P(PlatformContract, DevicesTakeEveryWriteAndReadAsEmptyWhateverTheirSpelling) {
  ConsoleRecorder console;
  P().SetConsoleSink(&console);
  W().AddDirectory("SUB");
  const char* names[] = {"NUL", "nul.txt", "SUB\\Nul", "CON", "con.adr", "sub\\CON"};
  for (const char* name : names) {
    FileHandle h = kNoFile;
    ASSERT_EQ(P().CreateFile(Text(name), CreateMode::Exclusive, h), kOk) << name;
    uint32_t stored = 0;
    EXPECT_EQ(WriteDos(h, "page\r\n", &stored), kOk) << name;
    EXPECT_EQ(stored, 6u) << name;
    uint32_t size = 99;
    EXPECT_EQ(P().FileSize(h, size), kOk) << name;
    EXPECT_EQ(size, 0u) << name;
    EXPECT_EQ(P().CloseFile(h), kOk) << name;
    EXPECT_EQ(ReadDos(Text(name)), "") << name;
  }
  P().SetConsoleSink(nullptr);
  EXPECT_EQ(console.bytes, "page\r\npage\r\npage\r\n");
  for (const char* name : names) EXPECT_FALSE(W().Exists(name)) << name;
  EXPECT_EQ(Search("Nul", 0), (std::vector<Found>{{"NUL", 0}}));
}

TEST_P(PlatformContract, ADeviceIsFoundOnlyInADirectoryThatExistsAndNeverByAWildcard) {
  FileHandle h = kNoFile;
  EXPECT_EQ(P().CreateFile("NODIR\\NUL", CreateMode::Truncate, h), kPathNotFound);
  EXPECT_EQ(P().OpenFile("nodir\\con.txt", OpenMode::Read, h), kPathNotFound);
  DirSearch search;
  DirEntryInfo found;
  EXPECT_EQ(P().FindFirst("NODIR\\PRN", kAttrAll, search, found), kPathNotFound);
  EXPECT_EQ(P().FindFirst("CON.*", kAttrAll, search, found), kNoMoreFiles);
  EXPECT_EQ(Search("NU?", kAttrAll), std::vector<Found>{});
}

TEST_P(PlatformContract, NamesAreFoundWhateverTheirCaseAndShownUpperCased) {
  W().AddFile("Mail\\List.adr", "lower");
  for (const char* name : {"MAIL\\LIST.ADR", "mail/list.ADR", "MAIL\\..\\mail\\.\\List.Adr"})
    EXPECT_EQ(ReadDos(Text(name)), "lower") << name;
  EXPECT_EQ(CreateAndWrite("mail\\LIST.adr", CreateMode::Truncate, "again"), "");
  EXPECT_EQ(W().Contents("Mail\\List.adr"), "again");
  EXPECT_EQ(Search("mail\\*.adr", 0), (std::vector<Found>{{"LIST.ADR", kAttrArchive}}));
}

TEST_P(PlatformContract, AReadOnlyFileIsReadButNeverWritten) {
  W().AddFile("RO.TXT", "keep", kAttrReadOnly);
  FileHandle h = kNoFile;
  EXPECT_EQ(P().OpenFile("RO.TXT", OpenMode::Write, h), kAccessDenied);
  EXPECT_EQ(P().OpenFile("ro.txt", OpenMode::ReadWrite, h), kAccessDenied);
  EXPECT_EQ(P().CreateFile("RO.TXT", CreateMode::Truncate, h), kAccessDenied);
  EXPECT_EQ(P().CreateFile("RO.TXT", CreateMode::Replace, h), kAccessDenied);
  EXPECT_EQ(P().CreateFile("RO.TXT", CreateMode::Exclusive, h), kFileExists);
  EXPECT_EQ(ReadDos("RO.TXT"), "keep");
  EXPECT_EQ(W().Contents("RO.TXT"), "keep");
  EXPECT_EQ(Search("RO.TXT", 0), (std::vector<Found>{{"RO.TXT", kAttrReadOnly | kAttrArchive}}));
}

TEST_P(PlatformContract, AHiddenFileIsListedOnlyWhenTheSearchAsksForIt) {
  W().AddFile(".SECRET", "s", kAttrHidden);
  W().AddFile("PLAIN.TXT", "p");
  EXPECT_EQ(Search("*.*", 0), (std::vector<Found>{{"PLAIN.TXT", kAttrArchive}}));
  EXPECT_EQ(Search("*.*", kAttrHidden), (std::vector<Found>{{".SECRET", kAttrHidden | kAttrArchive},
                                                            {"PLAIN.TXT", kAttrArchive}}));
  EXPECT_EQ(ReadDos(".secret"), "s");
}

TEST_P(PlatformContract, FailuresGiveTheirDosCodes) {
  W().AddFile("FILE.TXT", "x");
  W().AddFile("RO.TXT", "keep", kAttrReadOnly);
  W().AddDirectory("DIR");
  FileHandle h = kNoFile;
  DirSearch search;
  DirEntryInfo found;
  struct {
    const char* what;
    Byte code;
    Byte expected;
  } cases[] = {
      {"missing file", P().OpenFile("NOSUCH.TXT", OpenMode::Read, h), kFileNotFound},
      {"missing directory", P().OpenFile("NODIR\\A.TXT", OpenMode::Read, h), kPathNotFound},
      {"a file used as a directory", P().OpenFile("FILE.TXT\\A.TXT", OpenMode::Read, h),
       kPathNotFound},
      {"create in a missing directory", P().CreateFile("NODIR\\A.TXT", CreateMode::Truncate, h),
       kPathNotFound},
      {"a drive that is not there", P().OpenFile("Q:\\A.TXT", OpenMode::Read, h), kPathNotFound},
      {"a directory opened", P().OpenFile("DIR", OpenMode::Read, h), kAccessDenied},
      {"a directory created", P().CreateFile("dir", CreateMode::Truncate, h), kAccessDenied},
      {"a directory created anew", P().CreateFile("DIR", CreateMode::Exclusive, h), kFileExists},
      {"a trailing backslash", P().OpenFile("DIR\\", OpenMode::Read, h), kPathNotFound},
      {"read-only for writing", P().OpenFile("RO.TXT", OpenMode::Write, h), kAccessDenied},
      {"read-only for both", P().OpenFile("RO.TXT", OpenMode::ReadWrite, h), kAccessDenied},
      {"read-only recreated", P().CreateFile("RO.TXT", CreateMode::Truncate, h), kAccessDenied},
      {"read-only replaced", P().CreateFile("RO.TXT", CreateMode::Replace, h), kAccessDenied},
      {"a search without a match", P().FindFirst("*.XYZ", 0, search, found), kNoMoreFiles},
      {"a search in a missing directory", P().FindFirst("NODIR\\*.*", 0, search, found),
       kPathNotFound},
      {"a search past its end", P().FindNext(search, found), kNoMoreFiles},
      {"no such handle", P().CloseFile(12345), kInvalidHandle},
  };
  for (const auto& c : cases) EXPECT_EQ(c.code, c.expected) << c.what;
  EXPECT_EQ(W().Contents("RO.TXT"), "keep");

  // A handle refuses the direction it was not opened for.
  Byte buffer[4];
  uint32_t done = 0;
  ASSERT_EQ(P().OpenFile("FILE.TXT", OpenMode::Read, h), kOk);
  EXPECT_EQ(P().WriteFile(h, buffer, 1, done), kAccessDenied);
  EXPECT_EQ(P().TruncateFile(h), kAccessDenied);
  ASSERT_EQ(P().CloseFile(h), kOk);
  EXPECT_EQ(P().ReadFile(h, buffer, 1, done), kInvalidHandle);  // closed
  EXPECT_EQ(P().WriteFile(12345, buffer, 0, done), kInvalidHandle);
  ASSERT_EQ(P().OpenFile("FILE.TXT", OpenMode::Write, h), kOk);
  EXPECT_EQ(P().ReadFile(h, buffer, 1, done), kAccessDenied);
  ASSERT_EQ(P().CloseFile(h), kOk);
  EXPECT_EQ(W().Contents("FILE.TXT"), "x");
}

INSTANTIATE_TEST_SUITE_P(BothPlatforms, PlatformContract,
                         testing::Values(Kind::Headless, Kind::Host),
                         [](const testing::TestParamInfo<Kind>& info) {
                           return info.param == Kind::Headless ? "Headless" : "Host";
                         });

}  // namespace
}  // namespace pt
