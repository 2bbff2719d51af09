// Looking a name up by trying its spellings must give exactly what reading
// the whole directory gives: the same entry, the same refusal, the same
// entries in the same order.
#include <sys/stat.h>
#include <unistd.h>

#include <random>

#include "host_test_support.h"
#include "platform/code_page_437.h"
#include "platform/host/dos_directory.h"

namespace pt {
namespace {

// A DOS name, and host names that could be taken for it.
struct NameFamily {
  std::string dosName;                  // code page 437
  std::vector<std::string> lookAlikes;  // UTF-8 host names, not case variants
};

const std::vector<NameFamily>& Families() {
  static const std::vector<NameFamily> families = {
      {"7.ADR",
       {"7.ADR ", "7.AD", "7.ADR.", "7.\u00C4DR", "17.ADR",
        "7.\xC1"
        "DR"}},
      {"AB", {"\u00C4B", "A", "ABC", "A\xFF"}},
      {"A B", {"A  B", "AB", "A\u00A0B"}},
      {"12", {"12 ", "\u00BD"}},
      // A name that is not plain ASCII: other host names give its bytes.
      {"\x01"
       "B",
       {"\u263A"
        "B",
        "\u263A"
        "b",
        "\x02"
        "B"}},
      {"\x82X", {"\u00E9X", "\u00E9x", "\u00C9X", "eX"}},
      // Too many letters to try each spelling.
      {"MIXED", {"MIXE", "MIXED.", "M\u00CFXED"}},
  };
  return families;
}

std::string RandomCase(std::string name, std::mt19937& random) {
  for (char& c : name) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (letter && random() % 2 == 0) c = static_cast<char>(c ^ 0x20);
  }
  return name;
}

struct Listed {
  std::string name, hostName;
  int attributes;
  int32_t size;
  uint32_t time;
  bool operator==(const Listed&) const = default;
};

std::vector<Listed> Described(const std::vector<DirEntryInfo>& entries) {
  std::vector<Listed> out;
  for (const DirEntryInfo& e : entries)
    out.push_back({e.name.str(), e.hostName, e.attributes, e.size, e.time});
  return out;
}

class SpellingLookupTest : public HostDirectoryTest {
 protected:
  // Fills a fresh directory with case variants of family's name (files,
  // directories, a fifo, links broken and not, a hard link) and look-alikes.
  std::string MakeDirectory(int round, const NameFamily& family, std::mt19937& random) {
    const std::string dir = HostPathOf("r" + std::to_string(round));
    std::filesystem::create_directory(dir);
    const std::string host = Cp437ToUtf8(family.dosName);
    std::vector<std::string> made;
    const int count = static_cast<int>(random() % 6);
    for (int i = 0; i < count; ++i) {
      const bool lookAlike = random() % 3 == 0;
      const std::string name = lookAlike ? family.lookAlikes[random() % family.lookAlikes.size()]
                                         : RandomCase(host, random);
      const std::string path = dir + "/" + name;
      struct stat st;
      if (lstat(path.c_str(), &st) == 0) continue;
      switch (random() % 7) {
        case 0: std::filesystem::create_directory(path); break;
        case 1: mkfifo(path.c_str(), 0644); break;
        case 2: std::filesystem::create_symlink("nowhere", path); break;
        case 3:
          if (!made.empty()) {
            std::filesystem::create_symlink(made[random() % made.size()], path);
            break;
          }
          [[fallthrough]];
        case 4:
          if (!made.empty() &&
              link((dir + "/" + made[random() % made.size()]).c_str(), path.c_str()) == 0)
            break;
          [[fallthrough]];
        default: std::ofstream(path) << std::string(random() % 50, 'x'); break;
      }
      made.push_back(name);
    }
    return dir;
  }
};

TEST_F(SpellingLookupTest, GivesWhatTheListingGivesForRandomDirectories) {
  std::mt19937 random(20240611);
  int answeredBySpelling = 0;
  for (int round = 0; round < 400; ++round) {
    const NameFamily& family = Families()[random() % Families().size()];
    const std::string dir = MakeDirectory(round, family, random);
    std::vector<std::string> asked = {family.dosName, RandomCase(family.dosName, random),
                                      RandomCase(family.dosName, random)};
    for (const std::string& lookAlike : family.lookAlikes) asked.push_back(Utf8ToCp437(lookAlike));
    for (const std::string& name : asked) {
      SCOPED_TRACE("round " + std::to_string(round) + " name \"" + name + "\"");
      std::string byListing = "-", bySpelling = "-";
      const Byte expected = FindEntryByListing(dir, Text(name), byListing);
      const Byte code = FindEntry(dir, Text(name), bySpelling);
      EXPECT_EQ(code, expected);
      // A refused name's host name means nothing.
      if (expected != kAccessDenied) {
        EXPECT_EQ(bySpelling, byListing);
      }

      std::vector<DirEntryInfo> listed, spelled;
      EXPECT_EQ(ListEntriesFor(dir, Text(name), spelled),
                ListEntriesForByListing(dir, Text(name), listed));
      EXPECT_EQ(Described(spelled), Described(listed));

      std::vector<HostSpelling> found;
      if (FindSpellings(dir, Text(name), found)) ++answeredBySpelling;
    }
  }
  // Else the comparison above proves nothing.
  EXPECT_GT(answeredBySpelling, 500);
}

TEST_F(SpellingLookupTest, AnExactNameSearchFindsEveryCaseOfItInTheListingsOrder) {
  WriteHostFile("d/7.adr", "a");
  WriteHostFile("d/7.ADR", "bb");
  WriteHostFile("d/7.Adr", "ccc");
  WriteHostFile("d/7.adr ", "");
  std::filesystem::create_symlink("nowhere", HostPathOf("d/7.aDr"));
  mkfifo(HostPathOf("d/7.adR").c_str(), 0644);
  std::filesystem::create_directory(HostPathOf("d/7.ADr"));
  DirSearch search;
  DirEntryInfo entry;
  std::vector<std::string> hostNames;
  for (Byte code = P().FindFirst(DosPath("D\\7.aDR"), kAttrAll, search, entry); code == kOk;
       code = P().FindNext(search, entry)) {
    EXPECT_EQ(entry.name.str(), "7.ADR");
    hostNames.push_back(entry.hostName);
  }
  EXPECT_EQ(hostNames, (std::vector<std::string>{"7.ADR", "7.ADr", "7.Adr", "7.adr"}));
  // Several entries and none spelled as asked: refused.
  FileHandle handle = kNoFile;
  EXPECT_EQ(P().OpenFile(DosPath("D\\7.aDR"), OpenMode::Read, handle), kAccessDenied);
}

// Two spellings that stat as one entry, as every spelling does where the file
// system ignores case: only the listing tells which names are there.
TEST_F(SpellingLookupTest, TwoSpellingsOfOneEntryLeaveItToTheListing) {
  WriteHostFile("d/ab", "x");
  std::vector<HostSpelling> found;
  EXPECT_TRUE(FindSpellings(HostPathOf("d"), Text("AB"), found));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "ab");
  ASSERT_EQ(link(HostPathOf("d/ab").c_str(), HostPathOf("d/Ab").c_str()), 0);
  EXPECT_FALSE(FindSpellings(HostPathOf("d"), Text("AB"), found));
  std::vector<DirEntryInfo> entries;
  ASSERT_EQ(ListEntriesFor(HostPathOf("d"), Text("AB"), entries), kOk);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].hostName, "Ab");
  EXPECT_EQ(entries[1].hostName, "ab");
}

}  // namespace
}  // namespace pt
