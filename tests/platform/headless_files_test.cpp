// The test platform's files: create, open, read, write, cut, close, codes,
// free space, write protection, replacement and the fault hooks.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_platform.h"

namespace pt {
namespace {

// Hands the stored count back as well, because a full disk shows only there: the code is still kOk
// when fewer bytes were stored than asked for.
Byte WriteAll(Platform& p, FileHandle h, const std::string& bytes, uint32_t& done) {
  return p.WriteFile(h, reinterpret_cast<const Byte*>(bytes.data()),
                     static_cast<uint32_t>(bytes.size()), done);
}

// For steps where the code alone matters; the stored count is dropped, so a short write goes
// unnoticed here.
Byte Write(Platform& p, FileHandle h, const std::string& bytes) {
  uint32_t done = 0;
  return WriteAll(p, h, bytes, done);
}

// Returns just the bytes delivered: the buffer is made count bytes long and then cut to done.
// Without the code pointer a failed read that delivers nothing looks the same as the end of the
// file.
std::string Read(Platform& p, FileHandle h, uint32_t count, Byte* code = nullptr) {
  std::string buffer(count, '\0');
  uint32_t done = 0;
  const Byte c = p.ReadFile(h, reinterpret_cast<Byte*>(buffer.data()), count, done);
  if (code) *code = c;
  buffer.resize(done);
  return buffer;
}

TEST(HeadlessFiles, AWrittenFileReadsBackUnderAnyCaseOfItsName) {
  HeadlessPlatform p;
  FileHandle h = kNoFile;
  ASSERT_EQ(p.CreateFile("list.adr", CreateMode::Truncate, h), kOk);
  EXPECT_EQ(Write(p, h, "ABC\r\n"), kOk);
  EXPECT_EQ(p.OpenFileCount(), 1);
  EXPECT_EQ(p.CloseFile(h), kOk);
  EXPECT_EQ(p.OpenFileCount(), 0);

  EXPECT_EQ(p.FileContents("C:\\LIST.ADR"), "ABC\r\n");
  // A fixed stamp instead of the host's clock keeps such comparisons repeatable.
  EXPECT_EQ(p.FileTime("LIST.ADR"), HeadlessPlatform::kDefaultFileTime);
  ASSERT_EQ(p.OpenFile("c:/List.Adr", OpenMode::Read, h), kOk);
  uint32_t size = 0;
  EXPECT_EQ(p.FileSize(h, size), kOk);
  EXPECT_EQ(size, 5u);
  // The five bytes come as 3, then the remaining 2 although 100 are asked for, then none. A short
  // read is therefore no error.
  EXPECT_EQ(Read(p, h, 3), "ABC");
  EXPECT_EQ(Read(p, h, 100), "\r\n");
  EXPECT_EQ(Read(p, h, 100), "") << "at the end a read delivers nothing";
  // Positions count from 0, so 1 is the 'B'.
  EXPECT_EQ(p.SeekFile(h, 1), kOk);
  EXPECT_EQ(Read(p, h, 2), "BC");
  EXPECT_EQ(p.CloseFile(h), kOk);
  // A second close is reported and not silently accepted.
  EXPECT_EQ(p.CloseFile(h), kInvalidHandle);
}

TEST(HeadlessFiles, OpeningGivesTheDosCodes) {
  HeadlessPlatform p;
  p.AddFile("C:\\DATA\\RO.TXT", "x", kAttrReadOnly);
  p.AddFile("C:\\DATA\\RW.TXT", "x");
  struct Case {
    const char* name;
    OpenMode mode;
    Byte code;
  };
  // Only a missing last part gives kFileNotFound. A missing directory, a file used as a directory
  // or a bad drive gives kPathNotFound. The read-only attribute refuses both modes that can write
  // but allows reading, and a directory cannot be opened at all.
  const Case cases[] = {
      {"C:\\DATA\\NONE.TXT", OpenMode::Read, kFileNotFound},
      {"C:\\NODIR\\RW.TXT", OpenMode::Read, kPathNotFound},
      {"C:\\DATA\\RW.TXT\\X", OpenMode::Read, kPathNotFound},
      {"Q:\\RW.TXT", OpenMode::Read, kPathNotFound},
      {"1:RW.TXT", OpenMode::Read, kPathNotFound},
      {"C:\\DATA\\RO.TXT", OpenMode::Read, kOk},
      {"C:\\DATA\\RO.TXT", OpenMode::Write, kAccessDenied},
      {"C:\\DATA\\RO.TXT", OpenMode::ReadWrite, kAccessDenied},
      {"C:\\DATA", OpenMode::Read, kAccessDenied},
      {"C:\\DATA\\RW.TXT", OpenMode::ReadWrite, kOk},
      {"C:\\DATA\\.\\..\\DATA\\RW.TXT", OpenMode::Read, kOk},
  };
  for (const Case& c : cases) {
    // Reset for each case, so the check below shows that a refused open leaves the handle as it
    // was.
    FileHandle h = kNoFile;
    EXPECT_EQ(p.OpenFile(c.name, c.mode, h), c.code) << c.name;
    if (c.code == kOk)
      EXPECT_EQ(p.CloseFile(h), kOk);
    else
      EXPECT_EQ(h, kNoFile) << c.name;
  }
  // Also shows that the refused opens took up no handle.
  EXPECT_EQ(p.OpenFileCount(), 0);
}

TEST(HeadlessFiles, HandlesRefuseTheDirectionTheyWereNotOpenedFor) {
  HeadlessPlatform p;
  p.AddFile("A.TXT", "abc");
  FileHandle h = kNoFile;
  ASSERT_EQ(p.OpenFile("A.TXT", OpenMode::Read, h), kOk);
  EXPECT_EQ(Write(p, h, "x"), kAccessDenied);
  // Cutting a file counts as writing, so a read handle refuses it too.
  EXPECT_EQ(p.TruncateFile(h), kAccessDenied);
  p.CloseFile(h);
  ASSERT_EQ(p.OpenFile("A.TXT", OpenMode::Write, h), kOk);
  Byte code = kOk;
  Read(p, h, 1, &code);
  EXPECT_EQ(code, kAccessDenied);
  p.CloseFile(h);
  EXPECT_EQ(p.FileContents("A.TXT"), "abc");
  uint32_t done = 0;
  // No such handle was given out; with a count of 0 the null buffer has nothing to receive.
  EXPECT_EQ(p.ReadFile(99, nullptr, 0, done), kInvalidHandle);
}

TEST(HeadlessFiles, CreateModesTreatAnExistingFileDifferently) {
  HeadlessPlatform p;
  p.AddFile("OLD.TXT", "old contents");
  p.AddFile("RO.TXT", "keep", kAttrReadOnly);
  p.AddDirectory("SUB");
  FileHandle h = kNoFile;

  EXPECT_EQ(p.CreateFile("old.txt", CreateMode::Exclusive, h), kFileExists);
  EXPECT_EQ(h, kNoFile);
  EXPECT_EQ(p.CreateFile("SUB", CreateMode::Truncate, h), kAccessDenied);
  EXPECT_EQ(p.CreateFile("RO.TXT", CreateMode::Truncate, h), kAccessDenied);
  // Replace is refused at the create, not at the close, although the old file would stay untouched
  // until then.
  EXPECT_EQ(p.CreateFile("RO.TXT", CreateMode::Replace, h), kAccessDenied);
  EXPECT_EQ(p.CreateFile("NODIR\\X.TXT", CreateMode::Truncate, h), kPathNotFound);
  EXPECT_EQ(p.FileContents("RO.TXT"), "keep");

  ASSERT_EQ(p.CreateFile("NEW.TXT", CreateMode::Exclusive, h), kOk);
  EXPECT_EQ(p.CloseFile(h), kOk);
  EXPECT_EQ(p.FileContents("NEW.TXT"), "");

  ASSERT_EQ(p.CreateFile("OLD.TXT", CreateMode::Truncate, h), kOk);
  EXPECT_EQ(p.FileContents("OLD.TXT"), "") << "truncate cuts at once";
  Write(p, h, "new");
  p.CloseFile(h);
  EXPECT_EQ(p.FileContents("OLD.TXT"), "new");
}

TEST(HeadlessFiles, AReplacementTakesThePlaceOfTheOldFileOnlyAtACleanClose) {
  HeadlessPlatform p;
  // The old stamp differs from the default so that the check after the close shows the new file
  // does not inherit it.
  p.AddFile("SAVE.TXT", "old", kAttrArchive, PackDosTime(1990, 1, 2, 3, 4, 6));
  FileHandle h = kNoFile;

  ASSERT_EQ(p.CreateFile("SAVE.TXT", CreateMode::Replace, h), kOk);
  EXPECT_EQ(Write(p, h, "new text"), kOk);
  EXPECT_EQ(p.FileContents("SAVE.TXT"), "old") << "the old file stays while writing";
  EXPECT_EQ(p.CloseFile(h), kOk);
  EXPECT_EQ(p.FileContents("SAVE.TXT"), "new text");
  EXPECT_EQ(p.FileTime("SAVE.TXT"), HeadlessPlatform::kDefaultFileTime);

  // A failed write, a short write and a failed close all keep the old file.
  ASSERT_EQ(p.CreateFile("SAVE.TXT", CreateMode::Replace, h), kOk);
  // The first argument counts writes from this call on, the second is the code to give and the
  // third the bytes still stored. Here the very next write stores 2 bytes and fails.
  p.FailWrite(1, kWriteFault, 2);
  EXPECT_EQ(Write(p, h, "lost"), kWriteFault);
  // The close reports kOk although the new copy is dropped, so a caller must remember the code of
  // the failed write itself.
  EXPECT_EQ(p.CloseFile(h), kOk);
  EXPECT_EQ(p.FileContents("SAVE.TXT"), "new text");

  ASSERT_EQ(p.CreateFile("SAVE.TXT", CreateMode::Replace, h), kOk);
  // With kOk as the code this is a short write, 2 of 4 bytes. The caller sees it only in the
  // count, yet it spoils the replacement just as an error does.
  p.FailWrite(1, kOk, 2);
  uint32_t done = 0;
  EXPECT_EQ(WriteAll(p, h, "lost", done), kOk);
  EXPECT_EQ(done, 2u);
  EXPECT_EQ(p.CloseFile(h), kOk);
  EXPECT_EQ(p.FileContents("SAVE.TXT"), "new text");

  ASSERT_EQ(p.CreateFile("SAVE.TXT", CreateMode::Replace, h), kOk);
  Write(p, h, "lost");
  // The write itself went well here; the failure comes at the last step, and the old file must
  // survive that too.
  p.FailNextClose();
  EXPECT_EQ(p.CloseFile(h), kDiskFullAtClose);
  EXPECT_EQ(p.FileContents("SAVE.TXT"), "new text");

  // "new text" took 8 bytes and gave the old 3 back; the dropped copies
  // gave back all they took.
  EXPECT_EQ(p.FreeSpace(0), 1'000'000 - 5);

  // A new name has nothing to keep: it is written in place.
  ASSERT_EQ(p.CreateFile("FRESH.TXT", CreateMode::Replace, h), kOk);
  // The first write passes and the second stores nothing while still giving kOk. With no old file
  // to return to, what was stored before it stays.
  p.FailWrite(2, kOk, 0);
  Write(p, h, "fresh");
  Write(p, h, "lost");
  EXPECT_EQ(p.CloseFile(h), kOk);
  EXPECT_EQ(p.FileContents("FRESH.TXT"), "fresh");
  EXPECT_EQ(p.OpenFileCount(), 0);
}

TEST(HeadlessFiles, FreeSpaceShrinksAsFilesGrowAndAWriteStoresOnlyWhatFits) {
  HeadlessPlatform p;
  p.AddDrive('A', 10);
  FileHandle h = kNoFile;
  ASSERT_EQ(p.CreateFile("A:\\F.TXT", CreateMode::Truncate, h), kOk);
  EXPECT_EQ(Write(p, h, "123456"), kOk);
  // The drive began with 10 bytes, and 6 are now used.
  EXPECT_EQ(p.FreeSpace(1), 4);
  uint32_t done = 0;
  // Eight bytes are offered and 4 fit, so the file becomes "123456abcd" and the disk is full.
  EXPECT_EQ(WriteAll(p, h, "abcdefgh", done), kOk) << "a full disk is a short write, not an error";
  EXPECT_EQ(done, 4u);
  EXPECT_EQ(p.FreeSpace(1), 0);
  // Overwriting inside the file needs no room.
  EXPECT_EQ(p.SeekFile(h, 0), kOk);
  EXPECT_EQ(WriteAll(p, h, "XY", done), kOk);
  EXPECT_EQ(done, 2u);
  EXPECT_EQ(p.SeekFile(h, 4), kOk);
  // The cut is made at the current position: "XY3456abcd" keeps its first 4 bytes and the other 6
  // return to the drive.
  EXPECT_EQ(p.TruncateFile(h), kOk);
  EXPECT_EQ(p.FreeSpace(1), 6);
  p.CloseFile(h);
  EXPECT_EQ(p.FileContents("A:\\F.TXT"), "XY34");

  // Truncating at create gives the old file's room back.
  ASSERT_EQ(p.CreateFile("A:\\F.TXT", CreateMode::Truncate, h), kOk);
  // The 6 free bytes plus the 4 of the old contents make 10, before anything new is written.
  EXPECT_EQ(p.FreeSpace(1), 10);
  p.CloseFile(h);
}

TEST(HeadlessFiles, AReplacementNeedsRoomBesideTheOldFileUntilItIsClosed) {
  HeadlessPlatform p;
  p.AddFile("BIG.TXT", std::string(6, 'o'));
  // Set after AddFile, so 5 is the exact room beside the old file. Four bytes go to the new copy,
  // leaving 1, and the close then frees the old 6, giving 7.
  p.SetFreeSpace('C', 5);
  FileHandle h = kNoFile;
  ASSERT_EQ(p.CreateFile("BIG.TXT", CreateMode::Replace, h), kOk);
  uint32_t done = 0;
  EXPECT_EQ(WriteAll(p, h, "1234", done), kOk);
  EXPECT_EQ(done, 4u);
  EXPECT_EQ(p.FreeSpace(0), 1);
  EXPECT_EQ(p.CloseFile(h), kOk);
  EXPECT_EQ(p.FreeSpace(0), 7);
}

TEST(HeadlessFiles, AWriteProtectedDiskRefusesCreatesAndWritesButNotReads) {
  HeadlessPlatform p;
  p.AddDrive('A');
  p.AddFile("A:\\T.TEM", "template");
  // The file has to be in place before the protection is switched on.
  p.SetWriteProtected('A', true);
  FileHandle h = kNoFile;
  EXPECT_EQ(p.CreateFile("A:\\NEW.TXT", CreateMode::Truncate, h), kWriteProtected);
  EXPECT_EQ(p.CreateFile("A:\\T.TEM", CreateMode::Replace, h), kWriteProtected);
  // Opening for writing is allowed on a protected disk and only the write is refused, unlike a
  // read-only file, which is refused at the open.
  ASSERT_EQ(p.OpenFile("A:\\T.TEM", OpenMode::ReadWrite, h), kOk);
  EXPECT_EQ(Read(p, h, 100), "template");
  EXPECT_EQ(Write(p, h, "x"), kWriteProtected);
  EXPECT_EQ(p.TruncateFile(h), kWriteProtected);
  EXPECT_EQ(p.CloseFile(h), kOk);
  EXPECT_EQ(p.FileContents("A:\\T.TEM"), "template");
  EXPECT_FALSE(p.Exists("A:\\NEW.TXT"));
}

TEST(HeadlessFiles, ADriveThatIsNotReadyAnswersEveryAccessWith152) {
  HeadlessPlatform p;
  p.AddDrive('B');
  p.AddFile("B:\\X.TXT", "x");
  FileHandle open = kNoFile;
  // Opened while the drive is ready, to show below that a handle already held fails as well.
  ASSERT_EQ(p.OpenFile("B:\\X.TXT", OpenMode::ReadWrite, open), kOk);
  p.SetNotReady('B', true);

  FileHandle h = kNoFile;
  DirSearch search;
  DirEntryInfo found;
  EXPECT_EQ(p.OpenFile("B:\\X.TXT", OpenMode::Read, h), kDriveNotReady);
  EXPECT_EQ(p.CreateFile("B:\\Y.TXT", CreateMode::Truncate, h), kDriveNotReady);
  EXPECT_EQ(p.FindFirst("B:*.*", kAttrAll, search, found), kDriveNotReady);
  EXPECT_EQ(p.ChangeDirectory("B:\\"), kDriveNotReady);
  // FreeSpace has no code to return, so -1 stands for this failure as it does for a missing drive.
  EXPECT_EQ(p.FreeSpace(2), -1);
  Byte code = kOk;
  Read(p, open, 1, &code);
  EXPECT_EQ(code, kDriveNotReady);
  EXPECT_EQ(Write(p, open, "y"), kDriveNotReady);
  p.CloseFile(open);

  p.SetNotReady('B', false);
  // The refused write of "y" must have left the contents alone.
  EXPECT_EQ(p.FileContents("B:\\X.TXT"), "x");
}

TEST(HeadlessFiles, ReadFaultsLimitOrFailReads) {
  HeadlessPlatform p;
  p.AddFile("T.TEM", "0123456789");
  FileHandle h = kNoFile;
  ASSERT_EQ(p.OpenFile("T.TEM", OpenMode::Read, h), kOk);
  // Caps what a single read delivers: 4 of the 10 bytes asked for, and the position moves on by 4
  // only.
  p.LimitReads(4);
  EXPECT_EQ(Read(p, h, 10), "0123");
  // Zero lifts the cap again.
  p.LimitReads(0);
  // Counted from here, the first read still gives "45" and the second fails. The failed read does
  // not move the position, so the third continues with "67".
  p.FailRead(2, kDataError);
  EXPECT_EQ(Read(p, h, 2), "45");
  Byte code = kOk;
  EXPECT_EQ(Read(p, h, 2, &code), "");
  EXPECT_EQ(code, kDataError);
  EXPECT_EQ(Read(p, h, 2, &code), "67") << "only the nth read fails";
  EXPECT_EQ(code, kOk);
  p.CloseFile(h);
}

TEST(HeadlessFiles, TheNthWriteFailsAndACloseFailureHitsOnlyAWrittenFile) {
  HeadlessPlatform p;
  FileHandle h = kNoFile;
  ASSERT_EQ(p.CreateFile("OUT.TXT", CreateMode::Truncate, h), kOk);
  // The second write from here fails after storing 1 byte.
  p.FailWrite(2, kWriteFault, 1);
  EXPECT_EQ(Write(p, h, "ab"), kOk);
  uint32_t done = 0;
  EXPECT_EQ(WriteAll(p, h, "cd", done), kWriteFault);
  EXPECT_EQ(done, 1u);
  EXPECT_EQ(Write(p, h, "ef"), kOk);
  EXPECT_EQ(p.CloseFile(h), kOk);
  // "ab", then only the 'c' of "cd", then "ef": the next write continues right after the last byte
  // stored.
  EXPECT_EQ(p.FileContents("OUT.TXT"), "abcef") << "a file written in place keeps what was stored";

  // The failure stays armed through the close of a file that was only read and strikes the next
  // one that was written.
  p.FailNextClose(kDiskFullAtClose);
  ASSERT_EQ(p.OpenFile("OUT.TXT", OpenMode::Read, h), kOk);
  EXPECT_EQ(p.CloseFile(h), kOk) << "a file only read is not hit";
  ASSERT_EQ(p.OpenFile("OUT.TXT", OpenMode::Write, h), kOk);
  Write(p, h, "x");
  EXPECT_EQ(p.CloseFile(h), kDiskFullAtClose);
  EXPECT_EQ(p.OpenFileCount(), 0) << "a failed close still gives the handle back";
}

TEST(HeadlessFiles, TheTimeSetOnAFileIsStoredAtClose) {
  HeadlessPlatform p;
  const uint32_t stamp = PackDosTime(1992, 5, 14, 14, 35, 0);
  FileHandle h = kNoFile;
  ASSERT_EQ(p.CreateFile("PRCLTN11.DOC", CreateMode::Truncate, h), kOk);
  Write(p, h, "doc");
  EXPECT_EQ(p.SetFileTime(h, stamp), kOk);
  // The stamp waits with the handle; until the close the file shows the default time.
  EXPECT_EQ(p.FileTime("PRCLTN11.DOC"), HeadlessPlatform::kDefaultFileTime);
  EXPECT_EQ(p.CloseFile(h), kOk);
  EXPECT_EQ(p.FileTime("PRCLTN11.DOC"), stamp);

  // Reading leaves the time alone.
  ASSERT_EQ(p.OpenFile("PRCLTN11.DOC", OpenMode::Read, h), kOk);
  p.CloseFile(h);
  EXPECT_EQ(p.FileTime("PRCLTN11.DOC"), stamp);
}

TEST(HeadlessFiles, TheTestHelpersThrowForMissingNames) {
  HeadlessPlatform p;
  // Throwing keeps a mistyped name in a test from passing as an empty file.
  EXPECT_THROW(p.FileContents("NONE.TXT"), std::out_of_range);
  EXPECT_THROW(p.FileAttributes("NODIR\\NONE.TXT"), std::out_of_range);
  // Only C: exists from the start; other drives need AddDrive first.
  EXPECT_THROW(p.SetFreeSpace('A', 1), std::out_of_range);
  // Missing parent directories are made on the way, and the name starts at the current directory,
  // here the root of C:.
  p.AddFile("D\\E\\F.TXT", "f");
  EXPECT_TRUE(p.Exists("c:\\d\\e"));
  EXPECT_EQ(p.FileAttributes("D\\E"), kAttrDirectory);
  p.RemoveFile("D\\E\\F.TXT");
  EXPECT_FALSE(p.Exists("D\\E\\F.TXT"));
}

}  // namespace
}  // namespace pt
