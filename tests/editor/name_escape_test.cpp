// Esc at a file dialog of the editor (at the name, at its confirmation or in
// the browser list) ends the command as N at its question does: nothing
// changed, the help line back, the cursor in the text.
#include "editor_fixture.h"

namespace pt {
namespace {

using NameEscapeTest = EditorTest;

TEST_F(NameEscapeTest, EscAtAFileDialogEndsTheCommandAsNo) {
  platform.AddFile("C:\\IN.TXT", "read\r\n");
  platform.AddFile("C:\\A.TEM", "template");
  const std::string kEscape(1, static_cast<char>(kEsc));
  struct Case {
    const char* what;
    std::string keys;
  } cases[] = {
      {"^KR at the name", KeyScript(Ctrl('K'), Ctrl('R'), 'y', "in.txt") + kEscape},
      {"^KR at the confirmation", KeyScript(Ctrl('K'), Ctrl('R'), 'y', "in.txt\r") + kEscape},
      {"^KR in the list", KeyScript(Ctrl('K'), Ctrl('R'), 'y', "c:\r\r", Ctrl('X')) + kEscape},
      {"^KW", KeyScript(Ctrl('K'), Ctrl('W'), 'y', "out.txt") + kEscape},
      {"^KL", KeyScript(Ctrl('K'), Ctrl('L'), 'y') + kEscape},
      {"^KS", KeyScript(Ctrl('K'), Ctrl('S'), "new.txt") + kEscape},
      {"^QG at the addresses", KeyScript(Ctrl('Q'), Ctrl('G'), 'y', "a.tem\r\r") + kEscape},
      {"^QG at the output", KeyScript(Ctrl('Q'), Ctrl('G'), 'y', "a.tem\r\rin.txt\r\r") + kEscape},
      {"^Y", KeyScript(Ctrl('Y'), 'y', "command.com") + kEscape},
  };
  SetText({"one", "two", "three"});
  MarkBlock(1, 2);
  GoToLine(2);
  e.TransferFileName = Text("KEPT.TXT");
  e.mailerFiles = {Text("T.TEM"), Text("L.ADR"), Text("O.PRN")};
  const std::string text = TextBytes();
  for (const Case& c : cases) {
    Press(c.keys);
    EXPECT_FALSE(left) << c.what;
    EXPECT_EQ(TextBytes(), text) << c.what;
    EXPECT_EQ(MessageText(), std::string(HelpLineText) + "\n\n\n\n\n\n") << c.what;
    EXPECT_EQ(CursorScreenColumn(), 1) << c.what;
    EXPECT_EQ(e.TransferFileName, "KEPT.TXT") << c.what;
    EXPECT_EQ(e.mailerFiles.TemplateFileName, "T.TEM") << c.what;
    EXPECT_EQ(e.mailerFiles.AddressFileName, "L.ADR") << c.what;
    EXPECT_EQ(e.mailerFiles.OutputFileName, "O.PRN") << c.what;
    EXPECT_TRUE(e.EditFileName.empty()) << c.what;
    EXPECT_TRUE(e.CommandProcessorName.empty()) << c.what;
    EXPECT_FALSE(platform.Exists("C:\\OUT.TXT")) << c.what;
    EXPECT_FALSE(platform.Exists("C:\\NEW.TXT")) << c.what;
    EXPECT_TRUE(platform.ChildrenRun().empty()) << c.what;
    ExpectSound();
  }
}

}  // namespace
}  // namespace pt
