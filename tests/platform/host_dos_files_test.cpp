/*
 * Runs DOS-style file calls against a real host directory and compares the outcome with what the
 * host file system then holds. A case usually creates or opens through P(), writes through the
 * handle, closes it, and reads names and contents back from the host side. The close is a step of
 * its own, because a replaced file may keep its old contents until then. Cases that need a
 * file-size limit or a fatal signal fork a child, so the test process survives them. The last
 * fixture checks the words that describe the latest failed call.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <vector>

#include "host_test_support.h"
#include "platform/host/dos_directory.h"

namespace pt {
namespace {

class HostFilesTest : public HostDirectoryTest {
 protected:
  std::string ReadDos(const Text& name) { return ReadWholeFile(P(), name); }
  // A short write still returns kOk, so a caller that cares how much was written must pass stored
  // and compare it.
  Byte WriteDos(FileHandle h, const std::string& bytes, uint32_t* stored = nullptr) {
    return WriteBytes(P(), h, bytes, stored);
  }

  // Lists the top level of root_ only. It sorts because directory_iterator gives no fixed order,
  // and callers compare the whole vector.
  std::vector<std::string> HostNames() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(root_)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(HostFilesTest, NamesAreFoundWhateverTheirCase) {
  WriteHostFile("Mail/List.adr", "lower");
  EXPECT_EQ(ReadDos("MAIL\\LIST.ADR"), "lower");
  EXPECT_EQ(ReadDos("mail/list.ADR"), "lower");
  EXPECT_EQ(ReadDos(DosPath("MAIL\\LIST.ADR")), "lower");
  // The dot components are resolved as well: MAIL, back up, MAIL again, then the same folder.
  EXPECT_EQ(ReadDos("MAIL\\..\\MAIL\\.\\LIST.ADR"), "lower");
}

TEST_F(HostFilesTest, AnExactNameWinsAndANameThatCouldMeanSeveralIsRefused) {
  WriteHostFile("list.adr", "exact");
  WriteHostFile("LIST.adr", "upper");
  WriteHostFile("a\u4e00.txt", "one");  // no glyph in the code page: both are "A?.TXT"
  WriteHostFile("a\u4e8c.txt", "two");
  WriteHostFile("Mail/x.txt", "x");
  WriteHostFile("MAIL/x.txt", "X");
  EXPECT_EQ(ReadDos("list.adr"), "exact");
  EXPECT_EQ(ReadDos("LIST.adr"), "upper");
  FileHandle h = kNoFile;
  // None of the three equals a host spelling, and each fits two entries. In the last one the doubt
  // lies in the folder: "mail" could be Mail or MAIL.
  for (const char* name : {"LIST.ADR", "A?.TXT", "mail\\X.TXT"}) {
    EXPECT_EQ(P().OpenFile(Text(name), OpenMode::Read, h), kAccessDenied) << name;
    EXPECT_EQ(P().CreateFile(Text(name), CreateMode::Replace, h), kAccessDenied) << name;
  }
  // The refused Replace calls must not have emptied either candidate on the way.
  EXPECT_EQ(ReadHostFile("list.adr"), "exact");
  EXPECT_EQ(ReadHostFile("LIST.adr"), "upper");
}

TEST_F(HostFilesTest, NewFilesGetTheNameAsGivenAndExistingOnesAreReused) {
  FileHandle h;
  ASSERT_EQ(P().CreateFile("New.Txt", CreateMode::Truncate, h), kOk);
  EXPECT_EQ(WriteDos(h, "one"), kOk);
  ASSERT_EQ(P().CloseFile(h), kOk);
  // NEW.TXT matches New.Txt without regard to case, so the create truncates that file and its host
  // spelling stays.
  ASSERT_EQ(P().CreateFile("NEW.TXT", CreateMode::Truncate, h), kOk);
  EXPECT_EQ(WriteDos(h, "two"), kOk);
  ASSERT_EQ(P().CloseFile(h), kOk);
  EXPECT_EQ(HostNames(), std::vector<std::string>{"New.Txt"});
  EXPECT_EQ(ReadHostFile("New.Txt"), "two");
}

TEST_F(HostFilesTest, NamesWithOddCharactersAreTakenLiterally) {
  FileHandle h;
  // Byte 0x82 is e-acute in code page 437 and becomes the UTF-8 letter on the host. The quotes,
  // semicolon and $(x) would matter to a shell, and here they are plain name characters.
  ASSERT_EQ(P().CreateFile("a b;$(x)'\".\x82", CreateMode::Exclusive, h), kOk);
  ASSERT_EQ(P().CloseFile(h), kOk);
  EXPECT_EQ(HostNames(), std::vector<std::string>{"a b;$(x)'\".\u00e9"});
}

TEST_F(HostFilesTest, AFifoIsNeitherOpenedNorListed) {
  ASSERT_EQ(mkfifo(HostPathOf("pipe").c_str(), 0644), 0);
  FileHandle h;
  // Opening a FIFO for reading normally blocks until a writer appears, so the refusal has to come
  // without such an open or this test would hang.
  EXPECT_EQ(P().OpenFile("PIPE", OpenMode::Read, h), kAccessDenied);
  DirSearch search;
  DirEntryInfo found;
  EXPECT_EQ(P().FindFirst("*.*", kAttrAll, search, found), kOk);  // "."
  // FindFirst has already filled search.entries with the whole result, so the list can be checked
  // without calling FindNext.
  for (const auto& e : search.entries) EXPECT_NE(e.name, "PIPE");
}

TEST_F(HostFilesTest, ExclusiveCreateNeverOverwrites) {
  FileHandle h;
  ASSERT_EQ(P().CreateFile("E.TXT", CreateMode::Exclusive, h), kOk);
  EXPECT_EQ(WriteDos(h, "first"), kOk);
  ASSERT_EQ(P().CloseFile(h), kOk);
  EXPECT_EQ(P().CreateFile("E.TXT", CreateMode::Exclusive, h), kFileExists);
  // Another case of the same name counts as existing too; otherwise e.txt would appear beside
  // E.TXT.
  EXPECT_EQ(P().CreateFile("e.txt", CreateMode::Exclusive, h), kFileExists);
  EXPECT_EQ(ReadHostFile("E.TXT"), "first");
}

TEST_F(HostFilesTest, ReplaceSwapsInTheNewFileAtCloseKeepingItsPermissions) {
  WriteHostFile("save.txt", "old text", 0640);
  FileHandle h;
  ASSERT_EQ(P().CreateFile("SAVE.TXT", CreateMode::Replace, h), kOk);
  EXPECT_EQ(WriteDos(h, "new"), kOk);
  EXPECT_EQ(ReadHostFile("save.txt"), "old text");  // untouched until the close
  ASSERT_EQ(P().CloseFile(h), kOk);
  EXPECT_EQ(ReadHostFile("save.txt"), "new");
  struct stat st;
  ASSERT_EQ(stat(HostPathOf("save.txt").c_str(), &st), 0);
  // The mask drops the file type bits and keeps the permission bits, which must be those of the
  // old file and not the defaults for a new one.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // A single name also shows that no temporary file outlived the close.
  EXPECT_EQ(HostNames(), std::vector<std::string>{"save.txt"});
}

// With no old contents to protect, the bytes are visible under the final name before the close,
// unlike in the case above.
TEST_F(HostFilesTest, ReplaceOfANewNameWritesItDirectly) {
  FileHandle h;
  ASSERT_EQ(P().CreateFile("FRESH.TXT", CreateMode::Replace, h), kOk);
  EXPECT_EQ(WriteDos(h, "abc"), kOk);
  EXPECT_EQ(ReadHostFile("FRESH.TXT"), "abc");
  ASSERT_EQ(P().CloseFile(h), kOk);
  EXPECT_EQ(HostNames(), std::vector<std::string>{"FRESH.TXT"});
}

// The ways an existing file can stand behind a name that is replaced.
struct ReplacedFile {
  // Also the key that ExpectLinksKept compares against and the source of the test name. Rewording
  // it here alone would silently skip the hard link checks.
  const char* way;
  // Takes the base fixture because ReplacedFileTest is declared later; each function casts down to
  // it.
  void (*arrange)(HostFilesTest&);  // makes "save.txt", holding "precious"
  const char* holder;               // where the contents live
};

// The arrange functions are not members, so they work through the public wrappers Write and Host.
class ReplacedFileTest : public HostFilesTest, public testing::WithParamInterface<ReplacedFile> {
 public:
  void Arrange() { GetParam().arrange(*this); }
  void Write(const std::string& relative, const std::string& contents) {
    WriteHostFile(relative, contents);
  }
  std::string Host(const std::string& relative) const { return HostPathOf(relative); }
  std::string Holder() const { return ReadHostFile(GetParam().holder); }
  // Every link as it was arranged, and nothing left beside the files.
  void ExpectLinksKept() {
    struct stat st;
    // lstat looks at the entry itself; stat would follow a symbolic link and never report one.
    ASSERT_EQ(lstat(HostPathOf("save.txt").c_str(), &st), 0);
    const std::string way = GetParam().way;
    EXPECT_EQ(S_ISLNK(st.st_mode), way == "symbolic link");
    if (way == "hard link") {
      // The two names are save.txt and other.txt. Renaming a new file over save.txt would lower
      // the count to 1 and leave the old contents in other.txt.
      EXPECT_EQ(st.st_nlink, 2u);
      EXPECT_EQ(ReadHostFile("other.txt"), ReadHostFile("save.txt"));
    }
    // Walks subfolders as well, because the symbolic link's target lives in real/ and a leftover
    // dot file could lie beside it.
    for (auto& e : std::filesystem::recursive_directory_iterator(root_))
      EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
  }
};

TEST_P(ReplacedFileTest, TheNewContentsReplaceTheOldAndTheLinksStay) {
  Arrange();
  FileHandle h;
  ASSERT_EQ(P().CreateFile("SAVE.TXT", CreateMode::Replace, h), kOk);
  EXPECT_EQ(WriteDos(h, "new"), kOk);
  uint32_t size = 0;
  // The size asked through the open handle is that of the new contents, 3 bytes, not the 8 of
  // "precious".
  EXPECT_EQ(P().FileSize(h, size), kOk);
  EXPECT_EQ(size, 3u);
  ASSERT_EQ(P().CloseFile(h), kOk);
  EXPECT_EQ(Holder(), "new");
  ExpectLinksKept();
}

TEST_P(ReplacedFileTest, AFullDiskLeavesTheOldFileWhole) {
  Arrange();
  // The file-size limit is the disk that fills up; it is set in a child so
  // that the test process keeps its own.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // 16 bytes leave room for "precious" but not for the 100 written below. Writing on at the
    // limit raises SIGXFSZ, which kills a process by default; the WIFEXITED check requires that
    // the child lives through it.
    struct rlimit limit = {16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    FileHandle h;
    // _exit leaves without running the test framework's exit handlers or flushing buffers copied
    // from the parent. Each code names the step that failed.
    if (P().CreateFile("SAVE.TXT", CreateMode::Replace, h) != kOk) _exit(2);
    uint32_t stored = 0;
    const Byte code = WriteDos(h, std::string(100, 'x'), &stored);
    if (code != kOk || stored >= 100) _exit(3);  // a short write, for the caller to report
    // The close still succeeds after the short write, yet the parent must find the old contents in
    // place.
    if (P().CloseFile(h) != kOk) _exit(4);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Holder(), "precious");
  ExpectLinksKept();
}

// Called when the suite is instantiated, before any fixture exists, so it only describes the ways;
// Arrange creates the files later. The downcasts hold because Arrange passes a ReplacedFileTest.
std::vector<ReplacedFile> ReplacedFiles() {
  std::vector<ReplacedFile> ways = {
      {"plain file",
       [](HostFilesTest& t) { static_cast<ReplacedFileTest&>(t).Write("save.txt", "precious"); },
       "save.txt"},
      {"symbolic link",
       [](HostFilesTest& t) {
         auto& r = static_cast<ReplacedFileTest&>(t);
         r.Write("real/target.txt", "precious");
         // A relative link target is resolved from the folder holding the link, so it works
         // whatever the working directory is.
         ASSERT_EQ(symlink("real/target.txt", r.Host("save.txt").c_str()), 0);
       },
       "real/target.txt"},
      {"hard link",
       [](HostFilesTest& t) {
         auto& r = static_cast<ReplacedFileTest&>(t);
         r.Write("save.txt", "precious");
         ASSERT_EQ(link(r.Host("save.txt").c_str(), r.Host("other.txt").c_str()), 0);
       },
       "save.txt"},
  };
  // Root may write into any folder; others meet one where no temporary
  // file can be made beside the old one.
  if (geteuid() != 0)
    ways.push_back({"folder not writable",
                    [](HostFilesTest& t) {
                      auto& r = static_cast<ReplacedFileTest&>(t);
                      r.Write("save.txt", "precious");
                      // Mode 0555 on the folder forbids adding or renaming entries in it, while
                      // the mode of save.txt is left alone.
                      ASSERT_EQ(chmod(r.Host("").c_str(), 0555), 0);
                    },
                    "save.txt"});
  return ways;
}

INSTANTIATE_TEST_SUITE_P(Ways, ReplacedFileTest, testing::ValuesIn(ReplacedFiles()),
                         [](const auto& info) {
                           // GoogleTest does not accept spaces in parameter names, so "hard link"
                           // becomes "hard_link".
                           std::string name = info.param.way;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

TEST_F(HostFilesTest, AReplacedFileKeepsItsOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another owner";
  WriteHostFile("save.txt", "old");
  ASSERT_EQ(chown(HostPathOf("save.txt").c_str(), 65534, 65534), 0);
  FileHandle h;
  ASSERT_EQ(P().CreateFile("SAVE.TXT", CreateMode::Replace, h), kOk);
  EXPECT_EQ(WriteDos(h, "new"), kOk);
  ASSERT_EQ(P().CloseFile(h), kOk);
  struct stat st;
  ASSERT_EQ(stat(HostPathOf("save.txt").c_str(), &st), 0);
  // A file newly made by root would belong to root, so these ids show that ownership was carried
  // over.
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(ReadHostFile("save.txt"), "new");
}

TEST_F(HostFilesTest, AnEndingSignalRemovesOnlyWhatThisRunLeftUnfinished) {
  struct Case {
    const char* what;
    const char* existing;  // host file there before, or null
    const char* name;
    CreateMode mode;
    bool closed;
    const char* left;  // host file afterwards, or null
    const char* contents;
  };
  // Truncate appears twice because the outcome depends on what was there: a file this run made is
  // removed, while one that existed stays, already overwritten with "half". A closed file counts
  // as finished and stays too.
  const Case cases[] = {
      {"a replacement's temporary file", "save.txt", "SAVE.TXT", CreateMode::Replace, false,
       "save.txt", "precious"},
      {"a new output", nullptr, "OUT.TXT", CreateMode::Exclusive, false, nullptr, nullptr},
      {"a new file", nullptr, "NEW.TXT", CreateMode::Truncate, false, nullptr, nullptr},
      {"a file that was there", "old.txt", "OLD.TXT", CreateMode::Truncate, false, "old.txt",
       "half"},
      {"a finished output", nullptr, "DONE.TXT", CreateMode::Exclusive, true, "DONE.TXT", "half"},
  };
  for (const Case& c : cases) {
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
      for (auto& e : std::filesystem::directory_iterator(root_))
        std::filesystem::remove_all(e.path());
      if (c.existing != nullptr) WriteHostFile(c.existing, "precious");
      int ready[2];
      ASSERT_EQ(pipe(ready), 0);
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        FileHandle h;
        if (P().CreateFile(Text(c.name), c.mode, h) != kOk || WriteDos(h, "half") != kOk) _exit(2);
        if (c.closed && P().CloseFile(h) != kOk) _exit(3);
        // Sent only after the write and any close, so the signal cannot arrive before the state
        // under test exists.
        if (write(ready[1], "r", 1) != 1) _exit(4);
        // pause returns when a handler returns, so the loop keeps the child waiting until a signal
        // ends it.
        for (;;) pause();
      }
      // With the parent's write end closed, a child that exits early makes the read return 0
      // instead of blocking forever.
      close(ready[1]);
      char byte = 0;
      ASSERT_EQ(read(ready[0], &byte, 1), 1) << c.what;
      close(ready[0]);
      ASSERT_EQ(kill(child, sig), 0);
      int status = 0;
      ASSERT_EQ(waitpid(child, &status, 0), child);
      // The child must die of the signal itself. Cleaning up and then exiting with a code would
      // fail here.
      ASSERT_TRUE(WIFSIGNALED(status)) << c.what;
      EXPECT_EQ(WTERMSIG(status), sig) << c.what;
      const std::vector<std::string> expected =
          c.left == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.left};
      EXPECT_EQ(HostNames(), expected) << c.what << ", signal " << sig;
      if (c.left != nullptr) {
        EXPECT_EQ(ReadHostFile(c.left), c.contents) << c.what;
      }
    }
  }
}

TEST_F(HostFilesTest, SeekTruncateAndSizeWorkOnTheOpenFile) {
  FileHandle h;
  ASSERT_EQ(P().CreateFile("T.TXT", CreateMode::Truncate, h), kOk);
  EXPECT_EQ(WriteDos(h, "0123456789"), kOk);
  EXPECT_EQ(P().SeekFile(h, 4), kOk);
  // Cuts at the current position: seeking to 4 leaves "0123", and the next write continues there,
  // giving 6 bytes.
  EXPECT_EQ(P().TruncateFile(h), kOk);
  EXPECT_EQ(WriteDos(h, "ab"), kOk);
  uint32_t size = 0;
  EXPECT_EQ(P().FileSize(h, size), kOk);
  EXPECT_EQ(size, 6u);
  ASSERT_EQ(P().CloseFile(h), kOk);
  EXPECT_EQ(ReadHostFile("T.TXT"), "0123ab");
  // A read-only handle can neither write nor cut.
  ASSERT_EQ(P().OpenFile("T.TXT", OpenMode::Read, h), kOk);
  EXPECT_EQ(WriteDos(h, "x"), kAccessDenied);
  EXPECT_EQ(P().TruncateFile(h), kAccessDenied);
  ASSERT_EQ(P().CloseFile(h), kOk);
  EXPECT_EQ(ReadHostFile("T.TXT"), "0123ab");
}

TEST_F(HostFilesTest, ASetTimeSurvivesLaterWritesAndShowsInTheSearch) {
  const uint32_t when = PackDosTime(1992, 5, 14, 14, 35, 0);
  FileHandle h;
  ASSERT_EQ(P().CreateFile("DATED.TXT", CreateMode::Exclusive, h), kOk);
  // Set before the write on purpose. The host updates the modification time on writing, so the
  // chosen time has to hold beyond that and through the close.
  ASSERT_EQ(P().SetFileTime(h, when), kOk);
  EXPECT_EQ(WriteDos(h, "late write"), kOk);
  ASSERT_EQ(P().CloseFile(h), kOk);
  DirSearch search;
  DirEntryInfo found;
  ASSERT_EQ(P().FindFirst("DATED.TXT", 0, search, found), kOk);
  EXPECT_EQ(found.time, when);
  EXPECT_EQ(found.size, 10);
}

TEST_F(HostFilesTest, NulSwallowsWritesAndReadsEmpty) {
  std::filesystem::create_directory(HostPathOf("sub"));
  FileHandle h;
  ASSERT_EQ(P().CreateFile("NUL", CreateMode::Exclusive, h), kOk);
  uint32_t stored = 0;
  EXPECT_EQ(WriteDos(h, "gone", &stored), kOk);
  EXPECT_EQ(stored, 4u);
  ASSERT_EQ(P().CloseFile(h), kOk);
  // A folder in front and an extension behind do not change the device: sub\nul.txt is still NUL,
  // and no such file is made.
  EXPECT_EQ(ReadDos("sub\\nul.txt"), "");
  EXPECT_EQ(HostNames(), std::vector<std::string>{"sub"});
}

TEST_F(HostFilesTest, ConWritesGoToTheConsoleWriter) {
  ConsoleRecorder sink;
  P().SetConsoleSink(&sink);
  FileHandle h;
  ASSERT_EQ(P().CreateFile("con", CreateMode::Truncate, h), kOk);
  uint32_t stored = 0;
  // Four letters and three control bytes make 7; all reach the sink unchanged, with no line-end
  // conversion.
  EXPECT_EQ(WriteDos(h, std::string("page\f\r\n", 7), &stored), kOk);
  EXPECT_EQ(stored, 7u);
  ASSERT_EQ(P().CloseFile(h), kOk);
  // The recorder is a local variable, so it is unhooked before it goes out of scope.
  P().SetConsoleSink(nullptr);
  EXPECT_EQ(sink.bytes, "page\f\r\n");
  EXPECT_TRUE(HostNames().empty());
}

}  // namespace
}  // namespace pt

namespace pt {
namespace {

using HostFailureWordsTest = HostDirectoryTest;

// The words belong to the latest operation: a later failure with the same
// code never quotes an earlier one's.
TEST_F(HostFailureWordsTest, EachFailureHasItsOwnWordsAndTheyDoNotLast) {
  WriteHostFile("Dir/x", "");
  WriteHostFile("list.adr", "a");
  WriteHostFile("LIST.adr", "b");
  WriteHostFile("ro.txt", "r", 0444);
  struct Case {
    const char* name;
    OpenMode mode;
    Byte code;
    const char* words;
  } cases[] = {
      {"NOSUCH.TEM", OpenMode::Read, kFileNotFound, "No such file or directory"},
      {"DIR", OpenMode::Read, kAccessDenied, "not a regular file"},
      {"RO.TXT", OpenMode::Write, kAccessDenied, "Permission denied"},
      {"LIST.ADR", OpenMode::Read, kAccessDenied, "the name could mean more than one file"},
      {"NODIR\\X", OpenMode::Read, kPathNotFound, "No such file or directory"},
      {"DIR", OpenMode::Read, kAccessDenied, "not a regular file"},
  };
  for (const Case& c : cases) {
    FileHandle h = kNoFile;
    ASSERT_EQ(P().OpenFile(Text(c.name), c.mode, h), c.code) << c.name;
    // Asked straight after the failing call, since the words describe only the latest operation.
    const FailureWords words = P().FailureWordsFor(c.code);
    EXPECT_EQ(words.words, c.words) << c.name;
    EXPECT_FALSE(words.namesItself) << c.name;
  }
  // A success leaves no words for a code the host has none for.
  FileHandle h = kNoFile;
  ASSERT_EQ(P().OpenFile(Text("RO.TXT"), OpenMode::Read, h), kOk);
  EXPECT_EQ(P().FailureWordsFor(kReadFault).words, "");
  P().CloseFile(h);
}

}  // namespace
}  // namespace pt
