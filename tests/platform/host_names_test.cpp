#include "platform/host/host_platform.h"
#include "platform/host_test_support.h"
#include "support/scoped_environment.h"

namespace pt {
namespace {

TEST(HostArgumentTest, CommandLineTextBecomesTheProgramsCodePage) {
  EXPECT_EQ(HostArgument("LIST.ADR"), "LIST.ADR");
  EXPECT_EQ(HostArgument("T\xc3\x89M.TEM"), "T\x90M.TEM");  // É
  EXPECT_EQ(HostArgument("a b;$(x)"), "a b;$(x)");          // taken literally
}

using HostNamesTest = HostDirectoryTest;

TEST_F(HostNamesTest, AFileNamedInTheCodePageIsFoundUnderItsHostName) {
  WriteHostFile("T\xc3\x89M.TEM", "template");
  FileHandle h = kNoFile;
  ASSERT_EQ(P().OpenFile(HostArgument("T\xc3\x89M.TEM"), OpenMode::Read, h), kOk);
  P().CloseFile(h);
}

TEST_F(HostNamesTest, ANameWithAWildcardIsNoFileToCreate) {
  for (const char* name : {"*.XYZ", "A?.OUT"}) {
    FileHandle h = kNoFile;
    for (CreateMode mode : {CreateMode::Truncate, CreateMode::Exclusive, CreateMode::Replace})
      EXPECT_EQ(P().CreateFile(Text(name), mode, h), kPathNotFound) << name;
    EXPECT_FALSE(HostExists(name)) << name;
  }
}

TEST_F(HostNamesTest, ACommandLineNameThatDoesNotFitIsRefusedNotCut) {
  const std::string longName(300, 'X');
  const Text name = HostArgument(longName.c_str());
  FileHandle h = kNoFile;
  for (CreateMode mode : {CreateMode::Truncate, CreateMode::Exclusive, CreateMode::Replace})
    EXPECT_EQ(P().CreateFile(name, mode, h), kPathNotFound);
  EXPECT_EQ(P().OpenFile(name, OpenMode::Read, h), kPathNotFound);
  DirSearch search;
  DirEntryInfo found;
  EXPECT_EQ(P().FindFirst(name, kAttrAll, search, found), kPathNotFound);
  EXPECT_TRUE(std::filesystem::is_empty(root_));
}

TEST_F(HostNamesTest, ACurrentDirectoryThatDoesNotFitIsNotCut) {
  const std::string part(60, 'd');
  const std::string deep = part + "/" + part + "/" + part + "/" + part + "/" + part;
  std::filesystem::create_directories(HostPathOf(deep));
  ASSERT_EQ(chdir(HostPathOf(deep).c_str()), 0);
  Text path;
  EXPECT_EQ(P().GetCurrentDirectory(0, path), kPathNotFound);
}

}  // namespace
}  // namespace pt

namespace pt {
namespace {

// "~" is $HOME: the home as a DOS path that leads to exactly that directory,
// even where another spelling of it exists; no home without an absolute one.
TEST_F(HostNamesTest, TheHomeDirectoryIsADosPathToExactlyHome) {
  WriteHostFile("Ann Home/LIST.ADR", "mine");
  WriteHostFile("ann home/LIST.ADR", "theirs");
  {
    const ScopedEnv home("HOME", HostPathOf("Ann Home") + "/");
    Text path;
    ASSERT_TRUE(P().HomeDirectory(path));
    EXPECT_EQ(path, DosPath("ANN HOME"));
    FileHandle h = kNoFile;
    ASSERT_EQ(P().OpenFile(path + "\\LIST.ADR", OpenMode::Read, h), kOk);
    Byte buffer[8];
    uint32_t done = 0;
    EXPECT_EQ(P().ReadFile(h, buffer, sizeof buffer, done), kOk);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), done), "mine");
    P().CloseFile(h);
  }
  for (const char* value : {static_cast<const char*>(nullptr), "", "relative/home"}) {
    const ScopedEnv home("HOME", value);
    Text path("unchanged");
    EXPECT_FALSE(P().HomeDirectory(path)) << (value ? value : "unset");
    EXPECT_EQ(path, "unchanged");
  }
}

}  // namespace
}  // namespace pt
