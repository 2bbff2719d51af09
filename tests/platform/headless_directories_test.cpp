// The test platform's drives, current directories, directory search and
// devices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos_test_support.h"
#include "platform/headless/headless_platform.h"

namespace pt {
namespace {

// The names a search finds, in order; the code of the first step in *code.
std::vector<std::string> Search(HeadlessPlatform& p, const char* pattern, Byte mask,
                                Byte* code = nullptr) {
  // The search state lives here and is handed to both calls, since FindNext gets no pattern or
  // mask and must carry on from what FindFirst left in it.
  DirSearch search;
  DirEntryInfo found;
  std::vector<std::string> names;
  Byte c = p.FindFirst(pattern, mask, search, found);
  if (code) *code = c;
  // A failed first step lists nothing and skips the check at the end, so callers can test for
  // codes other than kNoMoreFiles.
  if (c != kOk) return names;
  while (c == kOk) {
    names.push_back(found.name.str());
    c = p.FindNext(search, found);
  }
  // A search that found something must end by running out of names; any other code would mean the
  // list was cut short.
  EXPECT_EQ(c, kNoMoreFiles);
  return names;
}

using Names = std::vector<std::string>;

// Drive 0 stands for the current drive, 1 for A: and 3 for C:. CurrentDrive counts differently,
// with A: as 0 and C: as 2, so its result needs 1 added before it can be passed here.
std::string CurrentDirectory(HeadlessPlatform& p, Byte drive = 0) {
  Text path;
  EXPECT_EQ(p.GetCurrentDirectory(drive, path), kOk);
  return path.str();
}

TEST(HeadlessDirectories, ASearchListsDotEntriesThenNamesInByteOrderUpperCased) {
  HeadlessPlatform p;
  // "Mail" here and "MAIL" below must end up as one directory, which AddFile creates on the way.
  p.AddFile("C:\\Mail\\zeta.adr", "12345");
  p.AddFile("C:\\MAIL\\Alpha.tem", "");
  p.AddFile("C:\\MAIL\\_U.ADR", "");
  p.AddFile("C:\\MAIL\\1.ADR", "");
  p.AddDirectory("C:\\MAIL\\Sub");
  // Upper-casing comes before sorting: '_' (5F hex) follows 'Z' (5A hex) but would come before a
  // lower-case 'z' (7A hex), so _U.ADR is last only if ZETA.ADR is compared in capitals.
  EXPECT_EQ(Search(p, "C:\\MAIL\\*.*", kAttrAll),
            (Names{".", "..", "1.ADR", "ALPHA.TEM", "SUB", "ZETA.ADR", "_U.ADR"}));
  EXPECT_EQ(Search(p, "C:\\*.*", kAttrAll), (Names{"MAIL"})) << "the root has no dot entries";

  DirSearch search;
  DirEntryInfo found;
  // A full name without wildcards is a pattern too, and its case does not matter.
  ASSERT_EQ(p.FindFirst("c:\\mail\\ZETA.ADR", kAttrAll, search, found), kOk);
  EXPECT_EQ(found.name, "ZETA.ADR");
  EXPECT_EQ(found.size, 5);
  EXPECT_EQ(found.attributes, kAttrArchive);
  EXPECT_EQ(found.time, HeadlessPlatform::kDefaultFileTime);
}

TEST(HeadlessDirectories, ASearchFiltersByPatternAndAttributeMask) {
  HeadlessPlatform p;
  p.SetVolumeLabel('C', "MailDisk");
  p.AddFile("A.ADR", "");
  p.AddFile("B.SRT", "");
  p.AddFile("HID.ADR", "", kAttrHidden);
  p.AddFile("SYS.ADR", "", kAttrSystem);
  p.AddFile("RO.ADR", "", kAttrReadOnly);
  p.AddDirectory("DIR.ADR");
  struct Case {
    const char* pattern;
    Byte mask;
    Names names;
  };
  // Plain and read-only files show under every mask, even 0. Hidden, system, directory and label
  // entries each need their own bit: kAttrHidden adds HID.ADR but neither SYS.ADR nor DIR.ADR. The
  // label is upper-cased and comes before the sorted names.
  const Case cases[] = {
      {"*.ADR", 0, {"A.ADR", "RO.ADR"}},
      {"*.ADR", kAttrHidden, {"A.ADR", "HID.ADR", "RO.ADR"}},
      {"*.ADR", kAttrDirectory, {"A.ADR", "DIR.ADR", "RO.ADR"}},
      {"*.*", kAttrAll, {"MAILDISK", "A.ADR", "B.SRT", "DIR.ADR", "HID.ADR", "RO.ADR", "SYS.ADR"}},
      {"?.*", 0, {"A.ADR", "B.SRT"}},
      {"*.*", kAttrVolumeLabel, {"MAILDISK", "A.ADR", "B.SRT", "RO.ADR"}},
      {"b.srt", 0, {"B.SRT"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Search(p, c.pattern, c.mask), c.names) << c.pattern << " mask " << int(c.mask);

  DirSearch search;
  DirEntryInfo found;
  // Because the label leads the list, the first entry of a full search need not be a file; the
  // attribute tells them apart.
  ASSERT_EQ(p.FindFirst("C:\\*.*", kAttrAll, search, found), kOk);
  EXPECT_EQ(found.attributes, kAttrVolumeLabel);
}

TEST(HeadlessDirectories, ASearchGivesTheDosCodes) {
  HeadlessPlatform p;
  p.AddDirectory("DATA");
  p.AddFile("FILE.TXT", "");
  struct Case {
    const char* pattern;
    Byte code;
  };
  // An existing directory without a match gives kNoMoreFiles. A missing directory, a file used as
  // one, an unknown drive or an empty last part gives kPathNotFound.
  const Case cases[] = {
      {"NONE.ADR", kNoMoreFiles},    {"DATA\\*.ADR", kNoMoreFiles},
      {"NODIR\\*.*", kPathNotFound}, {"FILE.TXT\\*.*", kPathNotFound},
      {"Q:*.*", kPathNotFound},      {"DATA\\", kPathNotFound},
  };
  for (const Case& c : cases) {
    Byte code = kOk;
    EXPECT_EQ(Search(p, c.pattern, kAttrAll, &code), Names{}) << c.pattern;
    EXPECT_EQ(code, c.code) << c.pattern;
  }
}

TEST(HeadlessDirectories, DevicesAreFoundByNameInAnyExistingDirectory) {
  HeadlessPlatform p;
  p.AddDirectory("DATA");
  EXPECT_EQ(Search(p, "PRN", kAttrAll), Names{"PRN"});
  // The extension is dropped from a device name, so NUL.TXT is still NUL, and the entry found
  // carries the bare name.
  EXPECT_EQ(Search(p, "c:\\data\\nul.txt", kAttrAll), Names{"NUL"});
  EXPECT_EQ(Search(p, "CON", 0), Names{"CON"});
  EXPECT_EQ(Search(p, "*.*", kAttrAll), Names{"DATA"}) << "a wildcard lists no devices";
  Byte code = kOk;
  // The directory is checked before the device name counts, so a device in a missing directory is
  // not found.
  Search(p, "NODIR\\NUL", kAttrAll, &code);
  EXPECT_EQ(code, kPathNotFound);
}

TEST(HeadlessDirectories, ChangingDirectoryFollowsDotsAndIsReadBackUpperCased) {
  HeadlessPlatform p;
  p.AddDirectory("C:\\Home\\Ann");
  p.AddFile("C:\\HOME\\ANN\\LIST.ADR", "x");
  EXPECT_EQ(CurrentDirectory(p), "C:\\");
  // A forward slash separates like a backslash, and the path without a leading separator starts at
  // the current directory.
  EXPECT_EQ(p.ChangeDirectory("home/ann"), kOk);
  EXPECT_EQ(CurrentDirectory(p), "C:\\HOME\\ANN");
  EXPECT_EQ(CurrentDirectory(p, 3), "C:\\HOME\\ANN");
  EXPECT_EQ(p.FileContents("LIST.ADR"), "x") << "relative names start at the current directory";
  EXPECT_EQ(Search(p, "*.ADR", 0), Names{"LIST.ADR"});

  EXPECT_EQ(p.ChangeDirectory(".."), kOk);
  EXPECT_EQ(CurrentDirectory(p), "C:\\HOME");
  // From C:\HOME this climbs to the root, goes down to HOME, stays there for the single dot and
  // ends in ANN.
  EXPECT_EQ(p.ChangeDirectory("..\\HOME\\.\\ANN"), kOk);
  EXPECT_EQ(CurrentDirectory(p), "C:\\HOME\\ANN");
  EXPECT_EQ(p.ChangeDirectory("\\"), kOk);
  EXPECT_EQ(CurrentDirectory(p), "C:\\");

  EXPECT_EQ(p.ChangeDirectory(".."), kPathNotFound) << "the root has no parent";
  EXPECT_EQ(p.ChangeDirectory("NOWHERE"), kPathNotFound);
  EXPECT_EQ(p.ChangeDirectory("HOME\\ANN\\LIST.ADR"), kPathNotFound);
  EXPECT_EQ(p.ChangeDirectory(""), kPathNotFound);
  // None of the four refused changes may move the current directory, not even partly.
  EXPECT_EQ(CurrentDirectory(p), "C:\\");
}

TEST(HeadlessDirectories, EachDriveKeepsItsOwnCurrentDirectory) {
  HeadlessPlatform p;
  p.AddDrive('A', 360'000);
  p.AddDirectory("A:\\DISK1");
  p.AddDirectory("C:\\WORK");
  ASSERT_EQ(p.ChangeDirectory("C:\\WORK"), kOk);
  EXPECT_EQ(p.CurrentDrive(), 2);

  ASSERT_EQ(p.ChangeDirectory("a:\\disk1"), kOk);
  EXPECT_EQ(p.CurrentDrive(), 0) << "a drive letter makes that drive current";
  EXPECT_EQ(CurrentDirectory(p), "A:\\DISK1");
  // A: is current now, yet C: still remembers WORK, which drive number 3 reads without switching
  // back.
  EXPECT_EQ(CurrentDirectory(p, 3), "C:\\WORK");
  // Drive 0 now means A: with the size it was added with; 3 is C: with its default room.
  EXPECT_EQ(p.FreeSpace(0), 360'000);
  EXPECT_EQ(p.FreeSpace(3), 1'000'000);

  // A bare drive letter only switches drives: the directory that drive had is kept, not reset to
  // the root.
  ASSERT_EQ(p.ChangeDirectory("C:"), kOk);
  EXPECT_EQ(p.CurrentDrive(), 2);
  EXPECT_EQ(CurrentDirectory(p), "C:\\WORK");
  EXPECT_TRUE(p.Exists("A:\\DISK1"));
}

TEST(HeadlessDirectories, AnInvalidDriveGives15ForDirectoriesAndMinusOneForFreeSpace) {
  HeadlessPlatform p;
  EXPECT_EQ(p.ChangeDirectory("B:\\"), kInvalidDrive);
  EXPECT_EQ(p.ChangeDirectory("B:"), kInvalidDrive);
  EXPECT_EQ(p.ChangeDirectory("?:"), kInvalidDrive);
  EXPECT_EQ(p.CurrentDrive(), 2);
  Text path;
  // Drive 2 is B: in this numbering, which was never added here.
  EXPECT_EQ(p.GetCurrentDirectory(2, path), kInvalidDrive);
  EXPECT_EQ(p.FreeSpace(2), -1);
  EXPECT_EQ(p.FreeSpace(27), -1);
  FileHandle h = kNoFile;
  // File calls report a missing drive as kPathNotFound; the directory calls above use
  // kInvalidDrive for the same drive.
  EXPECT_EQ(p.CreateFile("B:X.TXT", CreateMode::Truncate, h), kPathNotFound);
}

TEST(HeadlessDevices, NulDiscardsAndReadsEmpty) {
  HeadlessPlatform p;
  FileHandle h = kNoFile;
  // An exclusive create succeeds because the device does not count as an existing file.
  ASSERT_EQ(p.CreateFile("NUL", CreateMode::Exclusive, h), kOk);
  uint32_t done = 0;
  EXPECT_EQ(p.WriteFile(h, reinterpret_cast<const Byte*>("page"), 4, done), kOk);
  // The full count is reported although nothing is kept, so a caller that takes a short count for
  // a full disk sees no error.
  EXPECT_EQ(done, 4u);
  Byte buffer[4];
  EXPECT_EQ(p.ReadFile(h, buffer, 4, done), kOk);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(p.CloseFile(h), kOk);
  EXPECT_FALSE(p.Exists("NUL"));
  EXPECT_EQ(p.FreeSpace(0), 1'000'000);
}

TEST(HeadlessDevices, PrnCollectsThePrintoutAndFailsWhenOutOfPaper) {
  HeadlessPlatform p;
  FileHandle h = kNoFile;
  ASSERT_EQ(p.CreateFile("prn", CreateMode::Replace, h), kOk);
  uint32_t done = 0;
  EXPECT_EQ(p.WriteFile(h, reinterpret_cast<const Byte*>("\fpage"), 5, done), kOk);
  EXPECT_EQ(p.PrinterOutput(), "\fpage") << "a device is written in place";
  p.SetPrinterOutOfPaper(true);
  // Unlike a full disk, which gives a short write with kOk, missing paper gives an error code. The
  // count must come back as 0, and the text printed before stays.
  EXPECT_EQ(p.WriteFile(h, reinterpret_cast<const Byte*>("more"), 4, done), kOutOfPaper);
  EXPECT_EQ(done, 0u);
  EXPECT_EQ(p.CloseFile(h), kOk);
  EXPECT_EQ(p.PrinterOutput(), "\fpage");
}

TEST(HeadlessDevices, ConWritesThroughTheConsoleSink) {
  // Declared before the platform so that it is destroyed after it, since the platform is given its
  // address.
  ConsoleRecorder recorder;
  HeadlessPlatform p;
  p.SetConsoleSink(&recorder);
  FileHandle h = kNoFile;
  ASSERT_EQ(p.OpenFile("CON.TXT", OpenMode::Write, h), kOk);
  uint32_t done = 0;
  EXPECT_EQ(p.WriteFile(h, reinterpret_cast<const Byte*>("hi\r\n"), 4, done), kOk);
  EXPECT_EQ(done, 4u);
  EXPECT_EQ(p.CloseFile(h), kOk);
  EXPECT_EQ(recorder.bytes, "hi\r\n");
}

}  // namespace
}  // namespace pt
