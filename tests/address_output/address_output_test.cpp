// What the converters and the sorter share: free space and the disk prompt,
// the numbered address files, the target directory and the user interrupt.
#include "address_output/address_output.h"

#include <string>

#include "platform/scan_codes.h"
#include "support/program_fixture.h"

namespace pt {
namespace {

class AddressOutputTest : public ProgramTest {
 protected:
  void SetUp() override {
    SelectFullScreenArea(p);
    ClearArea(p);
  }
};

// A key platform whose keys are answers typed ahead, as on a script's input.
class TypedAheadPlatform : public HeadlessPlatform {
 public:
  bool KeysAreTypedAhead() const override { return true; }
};

TEST_F(AddressOutputTest, FreeSpaceEnoughOrInvalidDrive) {
  EXPECT_TRUE(EnsureFreeSpace(p, Text("\\"), std::nullopt, true));
  EXPECT_EQ(platform.StreamText(), "");
  platform.PushKeys(" ");
  EXPECT_FALSE(EnsureFreeSpace(p, Text("Q:\\"), std::nullopt, true));
  EXPECT_EQ(Row(1), "PARCELTRON 1.1 - DISK ACCESS ERROR");
  EXPECT_EQ(Row(2), "Press any key to continue...");
  EXPECT_EQ(platform.PendingKeys(), 0u);
}

TEST_F(AddressOutputTest, DiskPromptRepeatsUntilQuitAndShowsTheProgressText) {
  platform.AddDrive('A', 29999);
  platform.PushKeys("x\rc q");
  EXPECT_FALSE(EnsureFreeSpace(p, Text("a:\\LISTS\\"), Text("Writing .SRT file(s) "), false));
  const std::string prompt =
      "PARCELTRON 1.1 - INSUFFICIENT SPC ON A DRV. CHG DSK & [cr]|(C)ONT/(Q)UIT?";
  EXPECT_EQ(Row(1), prompt);
  const std::string& s = platform.StreamText();
  // Enter and C both check again, each followed by the progress text.
  size_t count = 0;
  for (size_t at = s.find(prompt); at != std::string::npos; at = s.find(prompt, at + 1)) ++count;
  EXPECT_EQ(count, 3u);
  EXPECT_TRUE(Shown("Writing .SRT file(s)  please wait..."));

  platform.SetFreeSpace('A', 30000);
  EXPECT_TRUE(EnsureFreeSpace(p, Text("A:\\"), std::nullopt, false));
}

TEST_F(AddressOutputTest, DiskPromptOnAClearedScreenWhenAsked) {
  platform.AddDrive('B', 100);
  Write(p, "old row");
  platform.PushKeys("Q");
  EXPECT_FALSE(EnsureFreeSpace(p, Text("B:\\"), std::nullopt, true));
  EXPECT_EQ(Row(1), "PARCELTRON 1.1 - INSUFFICIENT SPC ON B DRV. CHG DSK & [cr]|(C)ONT/(Q)UIT?");
  EXPECT_EQ(Row(2), "");
}

TEST_F(AddressOutputTest, TakenNumbersAreSkipped) {
  platform.AddDirectory("C:\\OUT");
  platform.AddFile("C:\\OUT\\1.ADR", "one");
  platform.AddFile("C:\\OUT\\2.ADR", "two");
  AddressOutput out;
  RunFilesLent lent(p, out.files);
  out.OutputDirectory = "C:\\OUT\\";
  ASSERT_TRUE(OpenNextAddressFile(p, out));
  EXPECT_EQ(out.FileCounter, 3);
  EXPECT_EQ(out.FileName(), "C:\\OUT\\3.ADR");
  EXPECT_EQ(out.files.TextOutputFile.Close(), kOk);
  EXPECT_EQ(platform.FileContents("C:\\OUT\\1.ADR"), "one");
  EXPECT_EQ(platform.FileContents("C:\\OUT\\3.ADR"), "");
}

TEST_F(AddressOutputTest, NumberPast255CannotBeCreated) {
  for (int n = 1; n <= 255; ++n) platform.AddFile("C:\\" + std::to_string(n) + ".ADR", "");
  AddressOutput out;
  RunFilesLent lent(p, out.files);
  out.OutputDirectory = "\\";
  platform.PushKeys(" ");
  EXPECT_FALSE(OpenNextAddressFile(p, out));
  EXPECT_EQ(Row(1),
            "PARCELTRON 1.1 - I CANNOT CREATE ANOTHER .ADR FILE  Press any key to continue...");
  EXPECT_EQ(platform.PendingKeys(), 0u);
  EXPECT_FALSE(out.files.TextOutputFile.IsOpen());

  platform.RemoveFile("C:\\255.ADR");
  out.FileCounter = 200;
  ASSERT_TRUE(OpenNextAddressFile(p, out));
  EXPECT_EQ(out.FileCounter, 255);
}

TEST_F(AddressOutputTest, SwitchClosesTheFullFileAndBeginsTheNextFreeNumber) {
  platform.AddFile("C:\\2.ADR", "taken");
  AddressOutput out;
  RunFilesLent lent(p, out.files);
  out.OutputDirectory = "\\";
  ASSERT_TRUE(OpenNextAddressFile(p, out));
  ASSERT_EQ(out.files.TextOutputFile.WriteLine(Text("record")), kOk);
  out.BytesInFile = 24001;
  ASSERT_TRUE(SwitchAddressFile(p, out));
  EXPECT_EQ(out.FileCounter, 3);
  EXPECT_EQ(out.BytesInFile, 0u);
  EXPECT_EQ(platform.FileContents("C:\\1.ADR"), "record\r\n");
  EXPECT_TRUE(platform.Exists("C:\\3.ADR"));

  // From 255 there is no next number.
  out.FileCounter = 255;
  platform.PushKeys(" ");
  EXPECT_FALSE(SwitchAddressFile(p, out));
  EXPECT_EQ(Row(1),
            "PARCELTRON 1.1 - I CANNOT CREATE ANOTHER .ADR FILE  Press any key to continue...");
}

TEST_F(AddressOutputTest, SwitchGivesUpAtQuitInTheDiskPrompt) {
  AddressOutput out;
  RunFilesLent lent(p, out.files);
  out.OutputDirectory = "\\";
  ASSERT_TRUE(OpenNextAddressFile(p, out));
  ASSERT_EQ(out.files.TextInputFile.Open(platform, Text("C:\\1.ADR"), kConvertBufferSize), kOk);
  platform.SetFreeSpace('C', 10);
  platform.PushKeys("q");
  EXPECT_FALSE(SwitchAddressFile(p, out));
  EXPECT_FALSE(out.files.TextInputFile.IsOpen());
  EXPECT_FALSE(platform.Exists("C:\\2.ADR"));
}

TEST_F(AddressOutputTest, OutputDirectoryIsUpperCasedAndEndsInABackslash) {
  platform.AddDirectory("C:\\LISTS");
  struct Case {
    const char* typed;
    const char* directory;
  } cases[] = {{"", "\\"}, {"c:\\lists", "C:\\LISTS\\"}, {"\\lists\\", "\\LISTS\\"}};
  for (const Case& c : cases) {
    platform.PushKeys(std::string(c.typed) + "\r\r");
    Text directory;
    EXPECT_TRUE(EnterOutputDirectory(p, directory)) << c.typed;
    EXPECT_EQ(directory, c.directory);
  }
  EXPECT_TRUE(
      Shown("\r\nType in valid directory for ASCII .ADR file(s) and press enter or bksp to fix\r\n"
            "{If disk swapping is desired, do it to the root directory of a different drive}\r\n"));
}

TEST_F(AddressOutputTest, MissingOutputDirectoryIsReported) {
  platform.PushKeys("\\nowhere\r\r ");
  Text directory;
  EXPECT_FALSE(EnterOutputDirectory(p, directory));
  EXPECT_TRUE(Shown("I CANNOT FIND THE PATH/FILE NAMED \r\n\\NOWHERE\\*.*\r\n"));
}

TEST_F(AddressOutputTest, KeyTypedInterruptsAfterDroppingTheWaitingKeys) {
  EXPECT_FALSE(UserInterrupted(p));
  platform.PushKeys("ab");
  platform.PushExtendedKey(scan::kUp);
  platform.PushKey('z', 50);  // the key that ends the message
  EXPECT_TRUE(UserInterrupted(p));
  EXPECT_TRUE(Shown("User interrupt! Press any key to continue..."));
  EXPECT_EQ(platform.PendingKeys(), 0u);
}

TEST(TypedAheadKeys, AreAnswersNotAnInterruption) {
  TypedAheadPlatform platform;
  Program p(platform);
  platform.PushKeys("x");
  EXPECT_FALSE(UserInterrupted(p));
  EXPECT_EQ(platform.PendingKeys(), 1u);
  EXPECT_EQ(platform.StreamText(), "");
}

}  // namespace
}  // namespace pt
