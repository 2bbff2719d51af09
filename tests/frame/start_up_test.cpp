#include <vector>

#include "frame/frame.h"
#include "support/program_fixture.h"

namespace pt {
namespace {

constexpr int kMenuNoticeRow = 19;

class StartUpTest : public ProgramTest {
 protected:
  int Run(std::vector<const char*> args) {
    std::vector<Text> arguments;
    for (const char* a : args) arguments.emplace_back(a);
    return ExitCodeOf([&] { RunProgram(p, arguments); });
  }
  // What the first banner and the menu look like when drawn alone.
  std::string Decoded(const PackedText& text) {
    HeadlessPlatform other;
    Program q(other);
    SelectFullScreenArea(q);
    ExpandPackedText(q, Text(), text);
    return other.StreamText();
  }
};

// The usage names what the program adds to the program of 1992.
TEST(CommandLineAnswerTest, TheUsageNamesTheAdditions) {
  const std::string usage(CommandLineAnswer({Text("--help")}));
  for (const char* addition : {"CSV or TSV file", ".PDF", "^_ undoes", "PARCELTRON_PRINT",
                               "PARCELTRON.SAV", "Intelligent", "parceltron/settings"})
    EXPECT_NE(usage.find(addition), std::string::npos) << addition;
  size_t at = 0;
  for (size_t end; (end = usage.find('\n', at)) != std::string::npos; at = end + 1)
    EXPECT_LE(end - at, 79u) << usage.substr(at, end - at);
}

TEST(CommandLineAnswerTest, HelpAndVersionOnlyAsTheOnlyArgument) {
  struct Case {
    std::vector<const char*> args;
    std::string_view starts;  // empty: no answer, the program runs
  } cases[] = {
      {{"--help"}, "Usage: parceltron"},
      {{"-h"}, "Usage: parceltron"},
      {{"--HeLp"}, "Usage: parceltron"},
      {{"-H"}, "Usage: parceltron"},
      {{"--version"}, "parceltron 1.1 "},
      {{"-V"}, "parceltron 1.1 "},
      {{"-v"}, "parceltron 1.1 "},
      {{"--VERSION"}, "parceltron 1.1 "},
      {{"--help", "x"}, ""},
      {{"x", "-V"}, ""},
      {{"-help"}, ""},
      {{"--hel"}, ""},
      {{"/MENU"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    std::vector<Text> arguments;
    for (const char* a : c.args) arguments.emplace_back(a);
    const std::string_view answer = CommandLineAnswer(arguments);
    if (c.starts.empty()) {
      EXPECT_TRUE(answer.empty()) << (c.args.empty() ? "(none)" : c.args[0]);
    } else {
      EXPECT_TRUE(answer.starts_with(c.starts)) << c.args[0];
      EXPECT_TRUE(answer.ends_with("\n")) << c.args[0];
    }
  }
  // The version is one line.
  const std::string_view version = CommandLineAnswer({Text("-V")});
  EXPECT_EQ(version.find('\n'), version.size() - 1);
}

TEST_F(StartUpTest, CommandLineChoosesTheRun) {
  struct Case {
    std::vector<const char*> args;
    bool menu;
  } cases[] = {
      {{}, false},        {{"/MENU"}, true}, {{"/menu"}, true},       {{"/MENUCX"}, true},
      {{"/menux"}, true}, {{"MENU"}, false}, {{"A", "/MENU"}, false}, {{"A", "B", "C", "D"}, false},
  };
  for (const Case& c : cases) {
    HeadlessPlatform fresh;
    Program q(fresh);
    std::vector<Text> arguments(c.args.begin(), c.args.end());
    // The introduction takes four keys and ends; the menu ends on Q and Y.
    fresh.PushKeys(c.menu ? "QY" : "abcd");
    EXPECT_EQ(ExitCodeOf([&] { RunProgram(q, arguments); }), 0)
        << (c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(fresh.PendingKeys(), 0u);
    const bool menuShown = fresh.StreamText().find(Decoded(MenuScreen)) != std::string::npos;
    EXPECT_EQ(menuShown, c.menu) << (c.args.empty() ? "(none)" : c.args[0]);
  }
}

TEST_F(StartUpTest, SnowSuppressionOnlyForExactlyMenuC) {
  for (auto [argument, on] : {std::pair{"/MENUC", true}, std::pair{"/menuc", true},
                              std::pair{"/MENUCX", false}, std::pair{"/MENU", false}}) {
    const char* arg = argument;  // a lambda may not capture a binding in every compiler
    HeadlessPlatform fresh;
    Program q(fresh);
    fresh.PushKeys("qy");
    EXPECT_EQ(ExitCodeOf([&] { RunProgram(q, {Text(arg)}); }), 0) << arg;
    EXPECT_EQ(fresh.SnowSuppression(), on) << arg;
    EXPECT_FALSE(fresh.BreakCheck());
  }
}

TEST_F(StartUpTest, IntroductionShowsFourPagesEachWaitingForAKey) {
  HeadlessPlatform fresh;
  Program q(fresh);
  fresh.PushKeys("1234");
  EXPECT_EQ(ExitCodeOf([&] { RunProgram(q, {}); }), 0);
  const std::string& s = fresh.StreamText();
  const std::string intro = Decoded(FirstBanner) + Decoded(IntroPage1) + Decoded(SecondBanner) +
                            "\r\nPress any key to continue..." + Decoded(IntroPage2) +
                            "\r\nPress any key to continue..." + Decoded(IntroPage3) +
                            "\r\nPress any key to continue..." + Decoded(IntroPage4) +
                            "\r\n\r\nPress any key to continue...\r\n\r\n";
  EXPECT_EQ(s, intro);
}

TEST_F(StartUpTest, QuitAnsweredNoDrawsTheMenuAgain) {
  platform.PushKeys("xQnQY");
  EXPECT_EQ(Run({"/MENU"}), 0);
  const std::string& s = platform.StreamText();
  const std::string menu = Decoded(MenuScreen);
  const size_t first = s.find(menu);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(s.find(menu, first + 1), std::string::npos);
  EXPECT_NE(s.find("Are you sure you want to quit (Y)es/(N)o?"), std::string::npos);
}

// A conversion's row of values cut, which the menu would draw over at
// once, stays on the menu's row 19 until the menu is drawn again; the next
// key is a menu key as ever.
TEST_F(StartUpTest, TheRowOfValuesCutStaysOnTheMenuUntilItIsDrawnAgain) {
  const std::string a(255, 'A'), b(255, 'B'), c(255, 'C');
  platform.AddDirectory("C:\\OUT");
  platform.AddFile("C:\\LIST.TXT", a + "\r\n" + b + "\r\n" + c + "\r\n" + std::string(17, '\n'));
  platform.PushKeys("CYLIST.TXT\r\rOUT\r\rC19\r\rY");
  EXPECT_THROW(Run({"/MENU"}), KeyScriptEnded);
  const std::string row = "PARCELTRON 1.1 - 3 VALUE(S) CUT TO FIT A LINE; NOTHING PRINTED CHANGED";
  EXPECT_EQ(platform.RowTrimmed(kMenuNoticeRow), row);
  EXPECT_EQ(platform.RowTrimmed(17), "  Press the letter of your choice:");
  EXPECT_EQ(platform.CursorRow(), 17);
  platform.PushKeys("SN");
  EXPECT_THROW(Run({"/MENU"}), KeyScriptEnded);
  EXPECT_EQ(platform.RowTrimmed(kMenuNoticeRow), "");
}

TEST_F(StartUpTest, ExitRestoresModeCursorShapeAndDirectory) {
  platform.AddDirectory("C:\\HOME\\ANN");
  ASSERT_EQ(platform.ChangeDirectory(Text("C:\\HOME\\ANN")), kOk);
  platform.SetCursorShape(11, 12);
  platform.SetVideoModeValue(7);
  platform.PushKeys("QY");
  EXPECT_EQ(Run({"/MENU"}), 0);
  EXPECT_EQ(platform.VideoMode(), 7);
  EXPECT_EQ(platform.CursorShapeStart(), 11);
  EXPECT_EQ(platform.CursorShapeEnd(), 12);
  Text dir;
  platform.GetCurrentDirectory(0, dir);
  EXPECT_EQ(dir, "C:\\HOME\\ANN");
}

TEST_F(StartUpTest, MonochromeDisplayKeepsItsModeOthersSwitchToModeThree) {
  for (Byte mode : {Byte{7}, Byte{2}}) {
    HeadlessPlatform fresh;
    fresh.SetVideoModeValue(mode);
    Program q(fresh);
    EXPECT_THROW(RunProgram(q, {Text("/MENU")}), KeyScriptEnded);  // waiting at the menu
    EXPECT_EQ(fresh.VideoMode(), mode == 7 ? 7 : 3);
  }
}

TEST_F(StartUpTest, OldDosShowsTheVersionScreenAndEndsWithCodeOne) {
  platform.SetDosVersionValue(1, 10);
  platform.PushKeys(" ");
  EXPECT_EQ(Run({"/MENU"}), 1);
  EXPECT_EQ(platform.PendingKeys(), 0u);
  EXPECT_NE(platform.StreamText().find(Decoded(DosVersionScreen)), std::string::npos);
}

}  // namespace
}  // namespace pt
