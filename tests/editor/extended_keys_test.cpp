// The cursor and editing keys of the PC keyboard in the editor: each does
// exactly what its control key does.
#include "editor_fixture.h"
#include "platform/scan_codes.h"

namespace pt {
namespace {

struct ExtendedCase {
  const char* name;
  Byte scanCode;
  Byte controlKey;
};

void PrintTo(const ExtendedCase& c, std::ostream* os) {
  *os << c.name << " (scan code " << int(c.scanCode) << ") as ^" << char('@' + c.controlKey);
}

// What a key leaves behind: the text, the cursor and the whole screen.
struct Outcome {
  std::string text;
  int line, column, firstShown;
  bool insertMode;
  std::string screen;
  int screenColumn, screenRow;
  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& o, std::ostream* os) {
  *os << "line " << o.line << ", column " << o.column << " shown from " << o.firstShown
      << (o.insertMode ? ", insert" : ", overwrite") << ", cursor at " << o.screenColumn << ","
      << o.screenRow << ", text " << ::testing::PrintToString(o.text) << ", screen:\n"
      << o.screen;
}

class ExtendedKeys : public EditorTest, public ::testing::WithParamInterface<ExtendedCase> {
 protected:
  // Thirty lines, a long one among them, cursor inside a word of line 20,
  // so that every key moves or changes something.
  Outcome After(const std::string& keys) {
    OpenEditor(e);
    Lines_ lines = NumberedLines(30);
    lines[19] = "alpha beta gamma " + std::string(90, 'x') + " delta";
    SetText(lines);
    GoToLine(20);
    e.CursorColumn = 9;
    PlaceCursor(e);
    ShowStatus(e);
    Press(keys);
    return {TextBytes(),  e.text.Cursor().lineNo, e.CursorColumn,          e.FirstShownColumn,
            e.InsertMode, platform.ScreenText(),  platform.CursorColumn(), platform.CursorRow()};
  }
};

TEST_P(ExtendedKeys, GiveTheSameTextCursorAndScreenAsTheirControlKey) {
  const ExtendedCase& c = GetParam();
  const Outcome once = After(ExtendedKey(c.scanCode));
  EXPECT_EQ(once, After(KeyScript(c.controlKey)));
  EXPECT_NE(once, After("")) << "the key did nothing";
  // A key repeated goes on from where the first left off.
  EXPECT_EQ(After(ExtendedKey(c.scanCode) + ExtendedKey(c.scanCode)),
            After(KeyScript(c.controlKey, c.controlKey)));
}

INSTANTIATE_TEST_SUITE_P(Keys, ExtendedKeys,
                         ::testing::Values(ExtendedCase{"Up", scan::kUp, Ctrl('E')},
                                           ExtendedCase{"Down", scan::kDown, Ctrl('X')},
                                           ExtendedCase{"Left", scan::kLeft, Ctrl('S')},
                                           ExtendedCase{"Right", scan::kRight, Ctrl('D')},
                                           ExtendedCase{"PageUp", scan::kPageUp, Ctrl('R')},
                                           ExtendedCase{"PageDown", scan::kPageDown, Ctrl('C')},
                                           ExtendedCase{"Home", scan::kHome, Ctrl('W')},
                                           ExtendedCase{"End", scan::kEnd, Ctrl('Z')},
                                           ExtendedCase{"CtrlHome", scan::kCtrlHome, Ctrl('T')},
                                           ExtendedCase{"CtrlEnd", scan::kCtrlEnd, Ctrl('V')},
                                           ExtendedCase{"CtrlLeft", scan::kCtrlLeft, Ctrl('A')},
                                           ExtendedCase{"CtrlRight", scan::kCtrlRight, Ctrl('F')},
                                           ExtendedCase{"Delete", scan::kDelete, Ctrl('G')},
                                           ExtendedCase{"Insert", scan::kInsert, Ctrl('B')}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, ExtendedKeysAfterCtrlKAndCtrlQAreStillPassedOver) {
  SetText(NumberedLines(5));
  GoToLine(3);
  // Down after ^K is no second key: ^B that follows is, and marks line 3.
  Press(Ctrl('K'), ExtendedKey(scan::kDown), Ctrl('B'));
  EXPECT_EQ(e.text.BlockBegin().lineNo, 3);
  EXPECT_EQ(e.text.Cursor().lineNo, 3);
}

}  // namespace
}  // namespace pt
