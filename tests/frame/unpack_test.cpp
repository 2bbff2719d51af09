// The unpack option and the decoder's screen and file modes, on the headless
// platform.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "mailer/mailer.h"
#include "platform/headless/headless_platform.h"
#include "support/program_end.h"

namespace pt {
namespace {

const uint32_t kStamp = PackDosTime(1992, 5, 14, 14, 35, 0);

// "ab", a line end, "c" and the end marker.
const Byte kSmallText[] = {0b00000000, 0b01111100, 0b00101110, 0b01001100};
const PackedText kSmall{kSmallText, sizeof kSmallText};
// The end marker alone: code 28, value 19.
const Byte kMarkerOnlyText[] = {0b11100100, 0b11000000};
const PackedText kMarkerOnly{kMarkerOnlyText, sizeof kMarkerOnlyText};

std::string SourceAsUnpacked(const char* sourceName) {
  std::ifstream in(std::string(PT_SOURCE_DIR) + "/src/packed/texts/" + sourceName,
                   std::ios::binary);
  std::string out;
  for (auto it = std::istreambuf_iterator<char>(in); it != std::istreambuf_iterator<char>(); ++it) {
    if (*it == '\n') out += '\r';
    out += *it;
  }
  return out + static_cast<char>(kEndOfFileMark);
}

class UnpackTest : public ::testing::Test {
 protected:
  // Runs the option; the exit code if it ended the program, else -1.
  int Unpack() {
    return ExitCodeOf([&] { UnpackFiles(program); });
  }

  HeadlessPlatform platform;
  Program program{platform};
};

TEST_F(UnpackTest, WritesTheEightFilesWithTheirStampAndReportsProgress) {
  platform.PushKeys("x");
  EXPECT_EQ(Unpack(), -1);
  for (const EmbeddedFile& f : EmbeddedFiles) {
    ASSERT_TRUE(platform.Exists(f.name)) << f.name;
    EXPECT_EQ(platform.FileContents(f.name), SourceAsUnpacked(f.sourceName)) << f.name;
    EXPECT_EQ(platform.FileTime(f.name), kStamp) << f.name;
  }
  EXPECT_EQ(platform.RowTrimmed(1), "UNPACKING (please wait):");
  EXPECT_EQ(platform.RowTrimmed(2),
            "PT11RDME.SIF...PRCLTN11.DOC...PRCLTN11.REF...PRCLTN11.TEM...PRCLTN11.ADR...");
  EXPECT_EQ(platform.RowTrimmed(3), "PRCLTN11.REG...PRCLTN11.LIC...PRCLTN11.RMK...");
  EXPECT_EQ(platform.RowTrimmed(4), "");
  EXPECT_EQ(platform.RowTrimmed(5), "ALL FILES UNPACKED FROM PRCLTN11.EXE");
  EXPECT_EQ(platform.RowTrimmed(6), "Press any key to continue...");
  EXPECT_EQ(platform.RowTrimmed(7), "") << "the texts are not echoed";
  EXPECT_EQ(platform.PendingKeys(), 0u);
  EXPECT_TRUE(program.InteractiveMode);
  EXPECT_TRUE(program.EchoPackedText);
  EXPECT_EQ(platform.OpenFileCount(), 0);
}

TEST_F(UnpackTest, StopsAtAnExistingNameWithoutTouchingIt) {
  struct Case {
    const char* existing;
    bool directory;
    std::vector<const char*> writtenBefore;
  };
  const Case cases[] = {
      {"PRCLTN11.DOC", false, {"PT11RDME.SIF"}},
      {"PRCLTN11.REG", true, {"PT11RDME.SIF", "PRCLTN11.ADR"}},
  };
  for (const Case& c : cases) {
    HeadlessPlatform platform;
    Program program{platform};
    if (c.directory) {
      platform.AddDirectory(c.existing);
    } else {
      platform.AddFile(c.existing, "mine", kAttrArchive | kAttrReadOnly | kAttrHidden);
    }
    platform.PushKeys("x");
    EXPECT_EQ(ExitCodeOf([&] { UnpackFiles(program); }), 1) << c.existing;
    for (const char* name : c.writtenBefore) EXPECT_TRUE(platform.Exists(name)) << name;
    if (!c.directory) {
      EXPECT_EQ(platform.FileContents(c.existing), "mine");
    }
    EXPECT_FALSE(platform.Exists("PRCLTN11.RMK"));
    // The exit has restored the display; what was written stays in the stream.
    const std::string written = platform.StreamText();
    EXPECT_NE(
        written.find("PARCELTRON 1.1 - I WILL NOT OVERWRITE THE FILE/SUBDIRECTORY NAMED \r\n" +
                     std::string(c.existing) + "\r\nON THE DISK IN THE DEFAULT DRIVE\r\n"),
        std::string::npos)
        << written;
    EXPECT_EQ(platform.PendingKeys(), 0u) << "the report waits for a key";
  }
}

TEST_F(UnpackTest, AFailedWriteOrCloseEndsTheRunWithItsReport) {
  struct Case {
    const char* what;
    bool failClose;
    const char* report;
  };
  const Case cases[] = {
      {"short write", false, "AN ERROR OCCURRED WRITING THE FILE NAMED \r\nPT11RDME.SIF\r\n"},
      {"full at close", true,
       "THE DISK IN THE DEFAULT DRIVE BECAME FULL WHEN CLOSING THE FILE NAMED \r\nPT11RDME.SIF"},
  };
  for (const Case& c : cases) {
    HeadlessPlatform platform;
    Program program{platform};
    if (c.failClose) {
      platform.FailNextClose(kDiskFullAtClose);
    } else {
      platform.FailWrite(1, kOk, 3);
    }
    platform.PushKeys("x");
    EXPECT_EQ(ExitCodeOf([&] { UnpackFiles(program); }), 1) << c.what;
    EXPECT_FALSE(platform.Exists("PRCLTN11.DOC")) << c.what;
    EXPECT_NE(platform.StreamText().find(c.report), std::string::npos) << c.what << "\n"
                                                                       << platform.StreamText();
    EXPECT_EQ(platform.OpenFileCount(), 0) << c.what;
  }
}

// The samples must work together as they come: every kind of selection
// mark, addresses inside the template's address places.
TEST_F(UnpackTest, UnpackedSamplesPrintMailersOutOfTheBox) {
  platform.PushKeys("xx");
  ASSERT_EQ(Unpack(), -1);
  const MailerOutcome outcome =
      GenerateMailers(program, {"PRCLTN11.TEM", "PRCLTN11.ADR", "MAILERS.OUT"});
  AwaitKeyAfterRun(program, outcome);
  EXPECT_NE(platform.StreamText().find("OPERATION SUCCESSFUL"), std::string::npos);

  // "-" and "+": pages 3 and 4; "|", "~" (twice), "*" and "R": pages 1-2;
  // then two jackets, one sheet of each kind of label.
  EXPECT_EQ(outcome.ItemsWritten, 7);
  EXPECT_EQ(outcome.JacketCount, 2);
  const std::string out = platform.FileContents("MAILERS.OUT");
  ASSERT_EQ(out.size(), 1u + 16 * 4698);
  // Place 4 (page 3, line 11) of the first mailer, inside its frame.
  const size_t place = 1 + 10 * 81 + 12;
  EXPECT_EQ(out.substr(place - 2, 45), "| SHAREWARE LIBRARY SUBMISSION              |");
  EXPECT_EQ(out.substr(place + 4 * 81, 41), "NEW YORK  NY 10001 USA                   ");
}

class ExpandTest : public UnpackTest {};

TEST_F(ExpandTest, ScreenModeShowsTheTextButNotTheEndMarker) {
  ExpandPackedText(program, Text("IGNORED.TXT"), kSmall);
  EXPECT_EQ(platform.Row(1).substr(0, 3), "ab ");
  EXPECT_EQ(platform.RowTrimmed(2), "c");
  EXPECT_EQ(platform.CursorColumn(), 2);
  EXPECT_EQ(platform.CursorRow(), 2);
  EXPECT_FALSE(platform.Exists("IGNORED.TXT"));
}

TEST_F(ExpandTest, EndMarkerAloneShowsNothing) {
  ExpandPackedText(program, Text(), kMarkerOnly);
  EXPECT_EQ(platform.ScreenText(), std::string(24, '\n'));
  EXPECT_EQ(platform.CursorColumn(), 1);
  EXPECT_EQ(DecodePackedText(kMarkerOnly), std::vector<Byte>{kEndOfFileMark});
}

TEST_F(ExpandTest, WithoutEchoNothingIsShownButTheFileIsWritten) {
  program.EchoPackedText = false;
  ExpandPackedText(program, Text(), kSmall);
  EXPECT_EQ(platform.ScreenText(), std::string(24, '\n'));
  program.InteractiveMode = false;
  ExpandPackedText(program, Text("SMALL.TXT"), kSmall);
  EXPECT_EQ(platform.ScreenText(), std::string(24, '\n'));
  EXPECT_EQ(platform.FileContents("SMALL.TXT"), "ab\r\nc\x1a");
}

TEST_F(ExpandTest, FileModeWritesTheDecodedTextAndEchoesIt) {
  program.InteractiveMode = false;
  ExpandPackedText(program, Text("SMALL.TXT"), kSmall);
  EXPECT_EQ(platform.FileContents("SMALL.TXT"), "ab\r\nc\x1a");
  EXPECT_EQ(platform.FileTime("SMALL.TXT"), kStamp);
  EXPECT_EQ(platform.RowTrimmed(2), "c");

  ExpandPackedText(program, Text("MARKER.TXT"), kMarkerOnly);
  EXPECT_EQ(platform.FileContents("MARKER.TXT"), "\x1a");
}

}  // namespace
}  // namespace pt
