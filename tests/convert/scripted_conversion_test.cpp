// A conversion with its answers given (as --convert gives them): no key is
// read, and what stops it is one cause line.
#include <string>

#include "convert_fixture.h"

namespace pt {
namespace {

class ScriptedConversionTest : public ConvertTest {
 protected:
  void SetUp() override {
    ConvertTest::SetUp();
    run.scripted = true;
    run.century = Text(kCenturyByYear);
    p.optionRun = &run;
  }
  void TearDown() override { p.optionRun = nullptr; }
  OptionRun run;
};

TEST_F(ScriptedConversionTest, TooLittleFreeSpaceIsCode160AndLeavesNoFile) {
  platform.AddDrive('A', MinimumFreeSpace - 1);
  platform.AddDirectory("A:\\OUT");
  platform.AddFile("C:\\LIST.TXT", ListOf(20));
  run.input = Text("LIST.TXT");
  run.directory = Text("A:\\OUT");
  ConvertAsciiList(p);
  EXPECT_EQ(run.cause, "A:\\OUT\\: less than 30000 bytes free (code 160)");
  EXPECT_EQ(platform.ErrorLines(),
            "parceltron: A:\\OUT\\: less than 30000 bytes free (code 160)\n");
  EXPECT_FALSE(run.done);
  EXPECT_FALSE(platform.Exists("A:\\OUT\\1.ADR"));
  EXPECT_EQ(platform.OpenFileCount(), 0);

  // With the room there, the same run writes its file and reads no key.
  platform.SetFreeSpace('A', MinimumFreeSpace);
  run.cause.clear();
  ConvertAsciiList(p);
  EXPECT_TRUE(run.done);
  EXPECT_EQ(run.cause, "");
  EXPECT_TRUE(platform.Exists("A:\\OUT\\1.ADR"));
  EXPECT_EQ(run.records, 1u);
  EXPECT_EQ(run.files, 1u);
}

TEST_F(ScriptedConversionTest, AReadThatFailsBeforeTheFirstRecordLeavesNoFile) {
  platform.AddDirectory("C:\\OUT");
  platform.AddFile("C:\\LIST.TXT", ListOf(60));
  run.input = Text("LIST.TXT");
  run.directory = Text("OUT");
  platform.FailRead(1, kReadFault);
  ConvertAsciiList(p);
  EXPECT_FALSE(run.done);
  EXPECT_TRUE(run.cause.starts_with("LIST.TXT: ")) << run.cause;
  EXPECT_TRUE(run.cause.ends_with(" (code 161)")) << run.cause;
  EXPECT_FALSE(platform.Exists("C:\\OUT\\1.ADR"));
  EXPECT_EQ(platform.OpenFileCount(), 0);
}

TEST_F(ScriptedConversionTest, AFileIsNamedInFull) {
  platform.AddDirectory("C:\\LISTS\\OLD");
  ASSERT_EQ(platform.ChangeDirectory(Text("\\LISTS")), kOk);
  const struct {
    const char* name;
    const char* full;
  } cases[] = {
      {"OUT\\1.ADR", "C:\\LISTS\\OUT\\1.ADR"},
      {"./OUT/1.ADR", "C:\\LISTS\\OUT\\1.ADR"},
      {"..\\1.ADR", "C:\\1.ADR"},
      {"\\A\\\\B\\1.ADR", "C:\\A\\B\\1.ADR"},
      {"C:OLD\\..\\1.ADR", "C:\\LISTS\\1.ADR"},
      {"..\\..\\..", "C:\\"},
  };
  for (const auto& c : cases) EXPECT_EQ(FullDosName(p, Text(c.name)), c.full) << c.name;
}

}  // namespace
}  // namespace pt
