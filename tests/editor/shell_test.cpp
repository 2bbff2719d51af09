// ^Y: the command processor chosen once, run as a child, and the editor
// screen put back exactly as it was.
#include "editor/editing_keys.h"
#include "editor_fixture.h"
#include "platform/ascii.h"

namespace pt {
namespace {

constexpr const char* kProcessor = "C:\\DOS\\COMMAND.COM";

class ShellTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    SetText({"first line", "second line", "third"});
    RedrawWindow(e);
    GoToLine(2);
    e.CursorColumn = 5;
    PlaceCursor(e);
  }

  std::string Video() {
    return std::string(reinterpret_cast<const char*>(platform.VideoMemory()), kVideoBytes);
  }
  void Shell(std::string_view keys) {
    platform.PushKeys(keys);
    ShellToSystem(e);
  }
  static std::string Named(const std::string& name) { return name + "\r\r"; }
};

TEST_F(ShellTest, FirstShellAsksForTheProcessorAndTheScreenComesBackExactly) {
  const std::string video = Video();
  const int column = platform.CursorColumn(), row = platform.CursorRow();
  const std::string text = TextBytes();

  Shell("y" + Named(kProcessor) + "k");

  ASSERT_EQ(platform.ChildrenRun(), std::vector<std::string>{kProcessor});
  EXPECT_EQ(e.CommandProcessorName, kProcessor);
  const std::string shown = platform.StreamText();
  EXPECT_NE(shown.find("(Attempt) shell to operating system (Y)es/(N)o?"), std::string::npos);
  EXPECT_NE(shown.find("For command processor..."), std::string::npos);
  EXPECT_NE(shown.find("Type EXIT to return to PARCELTRON 1.1 {PC-DOS(TM)/MS-DOS(TM) only}"),
            std::string::npos);
  EXPECT_NE(shown.find("Press any key to return to PARCELTRON 1.1"), std::string::npos);
  EXPECT_EQ(shown.find("I CANNOT"), std::string::npos);
  EXPECT_EQ(Video(), video);
  EXPECT_EQ(platform.CursorColumn(), column);
  EXPECT_EQ(platform.CursorRow(), row);
  EXPECT_EQ(p.console.current, Area::Edit);
  EXPECT_EQ(TextBytes(), text);
  ExpectSound();

  // The second shell runs the remembered processor without asking.
  Shell("yk");
  EXPECT_EQ(platform.ChildrenRun().size(), 2u);
  EXPECT_EQ(Video(), video);
  ExpectSound();
}

TEST_F(ShellTest, TheProcessorIsKeptForTheWholeRun) {
  Shell("y" + Named(kProcessor) + "k");
  OpenEditor(e);  // the editor entered again: a new, empty text
  EXPECT_EQ(e.CommandProcessorName, kProcessor);
  Shell("yk");
  EXPECT_EQ(platform.ChildrenRun(), (std::vector<std::string>{kProcessor, kProcessor}));

  // A later session of the same run has it; a session of a new run has none.
  {
    const auto later = std::make_unique<EditorSession>(p, memory);
    EXPECT_EQ(later->CommandProcessorName, kProcessor);
  }
  EditorMemory fresh;
  const auto first = std::make_unique<EditorSession>(p, fresh);
  EXPECT_TRUE(first->CommandProcessorName.empty());
}

TEST_F(ShellTest, AnswerNoLeavesEverythingAsItWas) {
  const std::string video = Video();
  Shell("n");
  EXPECT_TRUE(platform.ChildrenRun().empty());
  EXPECT_EQ(Video(), video);
  EXPECT_TRUE(e.CommandProcessorName.empty());
  ExpectSound();
}

TEST_F(ShellTest, ExtensionIsCheckedWithoutRegardToCase) {
  Shell("y" + Named("C:\\DOS\\COMMAND.com") + "k");
  EXPECT_EQ(platform.ChildrenRun().size(), 1u);

  e.CommandProcessorName.clear();
  Shell("y" + Named("C:\\DOS\\COMMAND.BAT") + "k");
  EXPECT_EQ(platform.ChildrenRun().size(), 1u);
  EXPECT_TRUE(
      WasShown(".COM OR .EXE FILE MUST BE SELECTED--PREFERABLY THE COMMAND\r\n"
               "PROCESSOR NAMED COMMAND.COM IN PC-DOS(TM) OR MS-DOS(TM)"));
  EXPECT_TRUE(e.CommandProcessorName.empty());
  EXPECT_EQ(p.console.current, Area::Edit);
  ExpectSound();
}

struct ChildFailure {
  Byte code;
  const char* message;
};
void PrintTo(const ChildFailure& c, std::ostream* os) { *os << int(c.code) << " " << c.message; }

class ShellChildFailureTest : public ShellTest,
                              public ::testing::WithParamInterface<ChildFailure> {};

TEST_P(ShellChildFailureTest, ReportsTheCodeForgetsTheProcessorAndPutsTheScreenBack) {
  const std::string video = Video();
  platform.SetChildResult(GetParam().code);
  Shell("y" + Named(kProcessor) + "k");
  EXPECT_NE(platform.StreamText().find(std::string(TitlePrefix) + GetParam().message + "\r\n" +
                                       "Press any key to return to PARCELTRON 1.1"),
            std::string::npos);
  EXPECT_TRUE(e.CommandProcessorName.empty());
  EXPECT_EQ(Video(), video);
  ExpectSound();

  // The next shell asks again.
  platform.SetChildResult(kOk);
  Shell("y" + Named("C:\\BIN\\OTHER.EXE") + "k");
  EXPECT_EQ(platform.ChildrenRun().back(), "C:\\BIN\\OTHER.EXE");
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ShellChildFailureTest,
    ::testing::Values(
        ChildFailure{kFileNotFound, "I CANNOT FIND THE COMMAND PROCESSOR FILE"},
        ChildFailure{kNotEnoughMemory,
                     "I CANNOT SHELL TO OPERATING SYSTEM DUE TO INSUFFICIENT MEMORY"},
        ChildFailure{kBadEnvironment,
                     "I CANNOT SHELL TO OPERATING SYSTEM DUE TO INVALID ENVIRONMENT"},
        ChildFailure{kBadFormat, "I CANNOT SHELL TO OPERATING SYSTEM DUE TO INVALID FORMAT"},
        ChildFailure{kAccessDenied, "I CANNOT SHELL TO OPERATING SYSTEM DUE TO EXEC ERROR"}));

TEST_F(ShellTest, ColourDisplayIsSetBackToModeThreeMonochromeIsLeftAlone) {
  platform.SetVideoModeValue(1);  // a child that left another mode behind
  Shell("y" + Named(kProcessor) + "k");
  EXPECT_EQ(platform.VideoMode(), 3);

  p.SavedVideoMode = 7;
  platform.SetVideoModeValue(7);
  Shell("yk");
  EXPECT_EQ(platform.VideoMode(), 7);
}

TEST_F(ShellTest, CursorShapeFollowsInsertMode) {
  struct Case {
    bool insert;
    Byte mode, start, end;
  };
  for (const Case c :
       {Case{true, 3, 4, 7}, Case{false, 3, 6, 7}, Case{true, 7, 10, 13}, Case{false, 7, 12, 13}}) {
    p.SavedVideoMode = c.mode;
    platform.SetVideoModeValue(c.mode);
    e.InsertMode = c.insert;
    platform.SetCursorShape(0, 0);
    Shell("y" + (e.CommandProcessorName.empty() ? Named(kProcessor) : std::string()) + "k");
    EXPECT_EQ(platform.CursorShapeStart(), c.start) << c.insert << " mode " << int(c.mode);
    EXPECT_EQ(platform.CursorShapeEnd(), c.end);
  }
}

TEST_F(ShellTest, FailedChoiceShowsTheSelectionErrorAndForgetsTheName) {
  platform.AddDrive('B');  // an empty root ends the dialog without a file
  const std::string video = Video();
  Shell("yb:\r\rkk");
  EXPECT_TRUE(WasShown("ERROR OCCURED SELECTING COMMAND PROCESSOR PROGRAM FILE"));
  EXPECT_TRUE(e.CommandProcessorName.empty());
  EXPECT_TRUE(platform.ChildrenRun().empty());
  EXPECT_EQ(p.console.current, Area::Edit);
  EXPECT_EQ(Video(), video);
  ExpectSound();
}

}  // namespace
}  // namespace pt
