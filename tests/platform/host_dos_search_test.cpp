/*
 * Checks what DOS-style searches, directory changes and free-space queries report about real host
 * files. Most cases build a small tree, run a pattern through FindFirst and FindNext, and compare
 * names and attributes with a fixed list. Host names are matched and shown upper-cased in code
 * page 437, so expected names differ from those on disk. The directory case also changes the
 * working directory of the process itself.
 */
#include <sys/time.h>

#include <vector>

#include "host_test_support.h"
#include "platform/ascii.h"

namespace pt {
namespace {

class HostSearchTest : public HostDirectoryTest {
 protected:
  struct Found {
    std::string name;
    int attributes;
    // Memberwise equality lets whole result vectors be compared, order included.
    bool operator==(const Found&) const = default;
  };

  // Collects every match of one search. firstCode receives the code of FindFirst alone, because
  // the loop goes on to overwrite code.
  std::vector<Found> Search(const Text& pattern, Byte mask, Byte* firstCode = nullptr) {
    DirSearch search;
    DirEntryInfo entry;
    std::vector<Found> found;
    Byte code = P().FindFirst(pattern, mask, search, entry);
    if (firstCode != nullptr) *firstCode = code;
    while (code == kOk) {
      found.push_back({entry.name.str(), entry.attributes});
      code = P().FindNext(search, entry);
    }
    // A search that found something must end with kNoMoreFiles. One that found nothing may have
    // failed otherwise, which the caller judges through firstCode.
    if (!found.empty()) {
      EXPECT_EQ(code, kNoMoreFiles);
    }
    return found;
  }

  void MakeSampleDirectory() {
    WriteHostFile("d/b.txt", "bb");
    WriteHostFile("d/A.TXT", "a");
    WriteHostFile("d/.hidden", "");
    WriteHostFile("d/ro.txt", "", 0444);
    std::filesystem::create_directory(HostPathOf("d/sub"));
    // This link's target does not exist, and the listing leaves it out; link.txt leads to a real
    // file and is listed like one.
    std::filesystem::create_symlink("nowhere", HostPathOf("d/dead"));
    std::filesystem::create_symlink("b.txt", HostPathOf("d/link.txt"));
  }
};

TEST_F(HostSearchTest, ListsDotEntriesThenNamesInOrderWithAttributes) {
  MakeSampleDirectory();
  // Sorted by the names as shown, so A.TXT precedes B.TXT although the host has b.txt, and the dot
  // names come before the letters.
  const std::vector<Found> all = {
      {".", kAttrDirectory},
      {"..", kAttrDirectory},
      {".HIDDEN", kAttrHidden | kAttrArchive},
      {"A.TXT", kAttrArchive},
      {"B.TXT", kAttrArchive},
      {"LINK.TXT", kAttrArchive},
      {"RO.TXT", kAttrReadOnly | kAttrArchive},
      {"SUB", kAttrDirectory},
  };
  EXPECT_EQ(Search("D\\*.*", kAttrAll), all);
  const std::vector<Found> plain = {{"A.TXT", kAttrArchive},
                                    {"B.TXT", kAttrArchive},
                                    {"LINK.TXT", kAttrArchive},
                                    {"RO.TXT", kAttrReadOnly | kAttrArchive}};
  // Without the hidden and directory bits in the mask, .HIDDEN, SUB and the two dot entries drop
  // out.
  EXPECT_EQ(Search("d/*.*", kAttrReadOnly | kAttrArchive), plain);
  const std::vector<Found> oneLetter = {{"A.TXT", kAttrArchive}, {"B.TXT", kAttrArchive}};
  EXPECT_EQ(Search(DosPath("D\\?.TXT"), 0), oneLetter);
}

// A name without wildcards is looked up without listing the directory; it
// must find what the whole listing holds under that name, in its order.
TEST_F(HostSearchTest, ANameWithoutWildcardsFindsWhatTheListingHolds) {
  MakeSampleDirectory();
  WriteHostFile("d/B.TXT", "bb");  // beside b.txt: two host names, one DOS name
  struct Case {
    const char* name;
    Byte mask;
    size_t expected;
  };
  const Case cases[] = {
      {"b.txt", kAttrAll, 2},
      {"A.TXT", 0, 1},
      {".", kAttrAll, 1},
      {"..", kAttrAll, 1},
      {".", 0, 0},
      {"SUB", 0, 0},
      {"sub", kAttrDirectory, 1},
      {".hidden", 0, 0},
      {".HIDDEN", kAttrHidden, 1},
      {"dead", kAttrAll, 0},
      {"nothere.txt", kAttrAll, 0},
  };
  for (const Case& c : cases) {
    // The expected result is taken from the full listing with the same mask, so both ways of
    // searching are held to one answer.
    std::vector<Found> fromListing;
    for (const Found& f : Search("D\\*.*", c.mask))
      if (f.name == AsciiUpper(std::string_view(c.name))) fromListing.push_back(f);
    Byte code = 0;
    const std::vector<Found> found = Search(Text("D\\") + c.name, c.mask, &code);
    EXPECT_EQ(found, fromListing) << c.name;
    // The fixed count guards against both searches agreeing on a wrong result, such as nothing at
    // all.
    EXPECT_EQ(found.size(), c.expected) << c.name;
    EXPECT_EQ(code, c.expected == 0 ? kNoMoreFiles : kOk) << c.name;
  }
  Byte code = 0;
  // The root has no parent entry, so even an exact ".." finds nothing there.
  EXPECT_TRUE(Search("C:\\..", kAttrAll).empty());
  EXPECT_TRUE(Search("NODIR\\A.TXT", kAttrAll, &code).empty());
  EXPECT_EQ(code, kPathNotFound);
}

TEST_F(HostSearchTest, SizesAndTimesComeFromTheHostEntry) {
  WriteHostFile("dated.adr", "12345");
  struct tm local = {};
  local.tm_year = 1999 - 1900, local.tm_mon = 11, local.tm_mday = 31;
  // tm_isdst of -1 lets mktime work out daylight saving. The seconds are even because DOS times
  // store them in steps of two.
  local.tm_hour = 23, local.tm_min = 59, local.tm_sec = 58, local.tm_isdst = -1;
  struct timeval times[2] = {{mktime(&local), 0}, {mktime(&local), 0}};
  ASSERT_EQ(utimes(HostPathOf("dated.adr").c_str(), times), 0);
  DirSearch search;
  DirEntryInfo found;
  ASSERT_EQ(P().FindFirst("DATED.ADR", kAttrAll, search, found), kOk);
  EXPECT_EQ(found.name, "DATED.ADR");
  EXPECT_EQ(found.size, 5);
  EXPECT_EQ(found.time, PackDosTime(1999, 12, 31, 23, 59, 58));
  // Times before 1980 are shown as its first day.
  times[1].tv_sec = 86400;
  ASSERT_EQ(utimes(HostPathOf("dated.adr").c_str(), times), 0);
  ASSERT_EQ(P().FindFirst("dated.adr", kAttrAll, search, found), kOk);
  EXPECT_EQ(found.time, PackDosTime(1980, 1, 1, 0, 0, 0));
}

TEST_F(HostSearchTest, TheRootHasNoDotEntries) {
  const auto entries = Search("C:\\*.*", kAttrAll);
  ASSERT_FALSE(entries.empty());
  for (const Found& f : entries) {
    EXPECT_NE(f.name, ".");
    EXPECT_NE(f.name, "..");
  }
  // Drive C: starts at the host's root, so this relies on the host having a /tmp directory.
  EXPECT_EQ(Search("\\TMP", kAttrDirectory).size(), 1u);
}

TEST_F(HostSearchTest, DevicesAreFoundByNameInAnyDirectoryThatExists) {
  const std::vector<Found> prn = {{"PRN", 0}};
  std::filesystem::create_directory(HostPathOf("Sub"));
  EXPECT_EQ(Search("PRN", kAttrAll), prn);
  // The extension is ignored and the result is the bare device name with no attributes, but the
  // folder must exist.
  EXPECT_EQ(Search("SUB\\prn.txt", 0), prn);
  EXPECT_EQ(Search("nul", 0), (std::vector<Found>{{"NUL", 0}}));
  EXPECT_EQ(Search("Con.Adr", 0), (std::vector<Found>{{"CON", 0}}));
}

TEST_F(HostSearchTest, FailedSearchesGiveTheirCodes) {
  WriteHostFile("a.txt", "");
  Byte code = 0;
  // A pattern without matches and a missing folder give different codes; a drive other than C:
  // counts as a missing path.
  EXPECT_TRUE(Search("*.XYZ", kAttrAll, &code).empty());
  EXPECT_EQ(code, kNoMoreFiles);
  EXPECT_TRUE(Search("NODIR\\*.*", kAttrAll, &code).empty());
  EXPECT_EQ(code, kPathNotFound);
  EXPECT_TRUE(Search("A:\\*.*", kAttrAll, &code).empty());
  EXPECT_EQ(code, kPathNotFound);
}

TEST_F(HostSearchTest, HostNamesAreShownUpperCasedInCodePage437) {
  WriteHostFile("caf\u00e9 list.adr", "");
  WriteHostFile("a very long name.address", "");
  WriteHostFile("\u20ac.txt", "");
  std::vector<std::string> names;
  for (const Found& f : Search("*.*", 0)) names.push_back(f.name);
  // The euro sign is not in code page 437 and shows as "?", which sorts before "A". The accented e
  // becomes byte 0x82.
  EXPECT_EQ(names,
            (std::vector<std::string>{"?.TXT", "A VERY LONG NAME.ADDRESS", "CAF\x82 LIST.ADR"}));
  // And the names shown lead back to the files.
  FileHandle h;
  EXPECT_EQ(P().OpenFile("CAF\x82 LIST.ADR", OpenMode::Read, h), kOk);
  EXPECT_EQ(P().CloseFile(h), kOk);
  EXPECT_EQ(P().OpenFile("?.TXT", OpenMode::Read, h), kOk);
  EXPECT_EQ(P().CloseFile(h), kOk);
}

TEST_F(HostSearchTest, DirectoryChangesFollowDosRules) {
  std::filesystem::create_directories(HostPathOf("Mail/Old"));
  EXPECT_EQ(P().ChangeDirectory("MAIL\\OLD"), kOk);
  char cwd[PATH_MAX];
  // The change reaches the process's real working directory, in the host's own spelling.
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(std::string(cwd), HostPathOf("Mail/Old"));
  Text path;
  EXPECT_EQ(P().GetCurrentDirectory(0, path), kOk);
  EXPECT_EQ(path, DosPath("MAIL\\OLD"));
  // Drive 0 is the current one, 1 is A: and 3 is C:, so only 0 and 3 are accepted here.
  EXPECT_EQ(P().GetCurrentDirectory(3, path), kOk);
  EXPECT_EQ(P().GetCurrentDirectory(1, path), kInvalidDrive);
  EXPECT_EQ(P().ChangeDirectory("..\\.."), kOk);
  EXPECT_EQ(P().GetCurrentDirectory(0, path), kOk);
  EXPECT_EQ(path, DosPath(""));
  EXPECT_EQ(P().ChangeDirectory("c:"), kOk);
  EXPECT_EQ(P().ChangeDirectory("B:\\"), kInvalidDrive);
  EXPECT_EQ(P().ChangeDirectory("B:"), kInvalidDrive);
  EXPECT_EQ(P().ChangeDirectory("NOSUCH"), kPathNotFound);
  WriteHostFile("plain.txt", "");
  // An existing file that is no directory gives the same code as a missing name.
  EXPECT_EQ(P().ChangeDirectory("PLAIN.TXT"), kPathNotFound);
  EXPECT_EQ(P().ChangeDirectory(DosPath("MAIL")), kOk);
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(std::string(cwd), HostPathOf("Mail"));
  EXPECT_EQ(DosPathOf("/"), "C:\\");
  EXPECT_EQ(DosPathOf("/home/ann/mail"), "C:\\HOME\\ANN\\MAIL");
}

TEST_F(HostSearchTest, FreeSpaceIsThatOfTheCurrentFileSystemOnDriveCOnly) {
  EXPECT_GT(P().FreeSpace(0), 0);
  EXPECT_EQ(P().FreeSpace(0), P().FreeSpace(3));
  // -1 marks a drive that is not there; 1 is A: and 4 is D:.
  EXPECT_EQ(P().FreeSpace(1), -1);
  EXPECT_EQ(P().FreeSpace(4), -1);
}

}  // namespace
}  // namespace pt
