#include "platform/host/host_platform.h"
#include "platform/host_test_support.h"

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

}  // namespace
}  // namespace pt
