// The road of one mailing, tried as a new user would in a real terminal:
// load a sorted address file, mark records, check one, save, generate into
// a new file, find the editor as it was, leave.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/tmux_support.h"
#include "support/host_files.h"
#include "support/key_script.h"
#include "support/run_binary.h"

namespace pt {
namespace {

namespace fs = std::filesystem;

constexpr int kPageBytes = 4698;

const char* const kRecords[] = {
    "  X Y Z 10001 NY NEW_YORK 1_MAIN_ST SUITE_5 ~ DOE JOHN MR",
    "  X Y Z 20002 DC WASHINGTON 2_ELM_ST ~ ~ ROE JANE MS",
    "  X Y Z 30003 GA ATLANTA 3_OAK_AVE ~ ~ POE EDGAR MR",
    "  X Y Z 40004 KY LOUISVILLE 4_PINE_RD ~ ~ LOE ANN DR",
    "  X Y Z 50005 IA DES_MOINES 5_BIRCH_LN ~ ~ MOE MAX MR",
};
// Page 3, page 4, pages 1-2 with a 5.25" label, with a 3.5" label, with a jacket.
const char kMarkers[] = {'-', '+', '|', '~', '*'};

class MailingRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pt_mailing_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(MailingRoadTest, LoadMarkCheckSaveGenerateAndLeave) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  std::string sorted;
  for (const char* record : kRecords) sorted += std::string(record) + "\r\n\r\n";
  WriteAll(dir / "1.SRT", sorted);
  const auto permissions = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  fs::permissions(dir / "1.SRT", permissions);
  WriteAll(dir / "MAIL.TEM", std::string(7 * kPageBytes, '.'));

  TmuxSession tmux(ProgramPath() + " /MENU", dir.string());
  ASSERT_TRUE(tmux.WaitFor("PARCELTRON")) << tmux.Screen();
  tmux.SendBytes("E");
  ASSERT_TRUE(tmux.WaitFor("STATUS_")) << tmux.Screen();

  // ^K^L: the sorted file becomes the text.
  tmux.SendBytes(KeyScript(Ctrl('K'), Ctrl('L')));
  ASSERT_TRUE(tmux.WaitFor("Confirm file load from disk (Y)es/(N)o?")) << tmux.Screen();
  tmux.SendBytes("y");
  ASSERT_TRUE(tmux.WaitFor("For disk file to load from...")) << tmux.Screen();
  tmux.SendBytes("1.srt\r");
  ASSERT_TRUE(tmux.WaitFor("Is this string correct")) << tmux.Screen();
  tmux.SendBytes("\r");
  ASSERT_TRUE(tmux.WaitFor("59717 BYTES FREE")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("\n1.SRT\n"), std::string::npos) << tmux.Screen();

  // Overwrite mode, a marker into column 1 of each record.
  tmux.SendBytes(KeyScript(Ctrl('B')));
  ASSERT_TRUE(tmux.WaitFor("OVR MODE")) << tmux.Screen();
  for (char marker : kMarkers)
    tmux.SendBytes(std::string(1, marker) + KeyScript(Ctrl('X'), Ctrl('X')));
  ASSERT_TRUE(tmux.WaitFor("CURSOR AT LINE    10")) << tmux.Screen();

  // ^Q^R on the last record shows its address block.
  tmux.SendBytes(KeyScript(Ctrl('E'), Ctrl('Q'), Ctrl('R')));
  ASSERT_TRUE(tmux.WaitFor("DES MOINES  IA 50005 USA")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("MR MAX MOE"), std::string::npos);

  // ^K^S writes to the loaded name without asking.
  tmux.SendBytes(KeyScript(Ctrl('K'), Ctrl('S')));
  std::string expected;
  for (int i = 0; i < 5; ++i) {
    std::string record = kRecords[i];
    record[0] = kMarkers[i];
    expected += record + "\r\n\r\n";
  }
  expected += "\x1a";
  ASSERT_TRUE(Eventually([&] { return ReadAll(dir / "1.SRT") == expected; }))
      << ReadAll(dir / "1.SRT");
  ASSERT_TRUE(Eventually([&] {
    const std::string screen = tmux.Screen();
    return screen.find("DES MOINES") == std::string::npos &&
           screen.find("Press ^U for editor key assignments") != std::string::npos;
  })) << tmux.Screen();

  // ^Q^G into a new file; the editor is as it was afterwards.
  const std::string before = tmux.Screen();
  const std::string cursorBefore = tmux.Query("#{cursor_x} #{cursor_y}");
  tmux.SendBytes(KeyScript(Ctrl('Q'), Ctrl('G')));
  ASSERT_TRUE(tmux.WaitFor("Confirm \"generating\" mailers (Y)es/(N)o?")) << tmux.Screen();
  tmux.SendBytes("y");
  ASSERT_TRUE(tmux.WaitFor("For .TEM file...")) << tmux.Screen();
  tmux.SendBytes("MAIL.TEM\r\r");
  ASSERT_TRUE(tmux.WaitFor("For .ADR file...")) << tmux.Screen();
  tmux.SendBytes("1.SRT\r\r");
  ASSERT_TRUE(tmux.WaitFor("For output file...")) << tmux.Screen();
  tmux.SendBytes("OUT.PRN\r\r");
  ASSERT_TRUE(tmux.WaitFor("OPERATION SUCCESSFUL")) << tmux.Screen();
  tmux.SendBytes("k");
  ASSERT_TRUE(Eventually([&] { return tmux.Screen() == before; })) << tmux.Screen() << "\n---\n"
                                                                   << before;
  EXPECT_EQ(tmux.Query("#{cursor_x} #{cursor_y}"), cursorBefore);

  const std::string out = ReadAll(dir / "OUT.PRN");
  // A form feed; pages 3 and 4; three times pages 1-2; a jacket, a 3.5" and
  // a 5.25" label page.
  EXPECT_EQ(out.size(), 1u + 2 * kPageBytes + 3 * 2 * kPageBytes + 3 * kPageBytes);
  EXPECT_NE(out.find("MR JOHN DOE"), std::string::npos);
  EXPECT_NE(out.find("MR MAX MOE"), std::string::npos);
  EXPECT_EQ(ReadAll(dir / "1.SRT"), expected);
  // The saved file took the old one's place with its permissions, and
  // nothing was left beside it.
  EXPECT_EQ(fs::status(dir / "1.SRT").permissions(), permissions);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir)) ++files;
  EXPECT_EQ(files, 3);  // 1.SRT, MAIL.TEM, OUT.PRN

  // Leave the editor and the program.
  tmux.SendBytes(KeyScript(kEsc));
  ASSERT_TRUE(tmux.WaitFor("Are you sure you want to leave the editor (Y)es/(N)o?"))
      << tmux.Screen();
  tmux.SendBytes("y");
  ASSERT_TRUE(Eventually([&] { return tmux.Screen().find("STATUS_") == std::string::npos; }));
  tmux.SendBytes("Q");
  ASSERT_TRUE(tmux.WaitFor("Are you sure you want to quit (Y)es/(N)o?")) << tmux.Screen();
  tmux.SendBytes("Y");
  ASSERT_TRUE(tmux.WaitFor("EXITED:0")) << tmux.Screen();
}

// What fontconfig writes to standard error during a PDF run in a terminal
// is kept from the full screen and told after it, as one of the program's
// lines.
TEST_F(MailingRoadTest, LibraryMessagesDuringAPdfRunComeAfterTheScreen) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  std::string tem;
  for (int line = 0; line < 406; ++line) tem += std::string(79, '.') + "\r\n";
  WriteAll(dir / "MAIL.TEM", tem);
  WriteAll(dir / "LIST.ADR", std::string("*") + (kRecords[0] + 1) + "\r\n");
  // The system's fonts, and an element fontconfig warns of.
  WriteAll(dir / "warns.conf",
           "<?xml version=\"1.0\"?>\n<fontconfig><include ignore_missing=\"yes\">/etc/fonts/"
           "fonts.conf</include><bogus/></fontconfig>\n");
  TmuxSession tmux("FONTCONFIG_FILE=" + (dir / "warns.conf").string() + " " + ProgramPath() +
                       " MAIL.TEM LIST.ADR OUT.PDF",
                   dir.string());
  ASSERT_TRUE(tmux.WaitFor("OPERATION SUCCESSFUL")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("Fontconfig"), std::string::npos) << tmux.Screen();
  tmux.SendBytes(" ");
  ASSERT_TRUE(tmux.WaitFor("EXITED:0")) << tmux.Screen();
  EXPECT_NE(tmux.JoinedScreen().find("parceltron: written while the screen was up: Fontconfig "
                                     "warning: "),
            std::string::npos)
      << tmux.JoinedScreen();
  EXPECT_TRUE(fs::exists(dir / "OUT.PDF"));
}

}  // namespace
}  // namespace pt
