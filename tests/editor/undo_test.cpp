// Undo (^_) and redo (^^): every kind of change goes back exactly, with the
// markers, the cursor and the window, and comes again.
#include <random>
#include <set>

#include "editor_fixture.h"
#include "platform/scan_codes.h"

namespace pt {
namespace {

constexpr Byte kUndo = 31;  // Ctrl-_
constexpr Byte kRedo = 30;  // Ctrl-^

// Everything undo puts back.
struct EditorSnapshot {
  std::string text, lineText;
  bool lineChanged;
  Mark cursor, blockBegin, blockEnd;
  uint16_t top;
  int cursorColumn, firstShownColumn;
  bool operator==(const EditorSnapshot&) const = default;
};

std::ostream& operator<<(std::ostream& os, const EditorSnapshot& s) {
  return os << ::testing::PrintToString(s.text) << " LineText "
            << ::testing::PrintToString(s.lineText) << (s.lineChanged ? " (changed)" : "")
            << ", cursor " << s.cursor.start << "/" << s.cursor.lineNo << " column "
            << s.cursorColumn << " from " << s.firstShownColumn << ", top " << s.top << ", block "
            << s.blockBegin.start << "/" << s.blockBegin.lineNo << "-" << s.blockEnd.start << "/"
            << s.blockEnd.lineNo;
}

// The text as the user sees it: the cursor line as LineText holds it.
std::string AsShown(const EditorSnapshot& s) {
  std::string text = s.text;
  const size_t start = s.cursor.start - 1u;
  return text.replace(start, text.find("\r\n", start) - start, s.lineText);
}

class UndoTest : public EditorTest {
 protected:
  EditorSnapshot Snapshot() const {
    return {TextBytes(),     e.text.LineText().str(), e.text.LineChanged(),
            e.text.Cursor(), e.text.BlockBegin(),     e.text.BlockEnd(),
            e.text.Top(),    e.CursorColumn,          e.FirstShownColumn};
  }
};

struct ChangeCase {
  const char* kind;
  Lines_ lines;
  int cursorLine, blockFirst, blockLast;  // block 0: none
  std::string moves;                      // cursor moves first: no change
  std::string keys;
};

std::string QuickKeys(const std::string& keys) { return KeyScript(Ctrl('Q')) + keys; }
std::string BlockKeys(const std::string& keys) { return KeyScript(Ctrl('K')) + keys; }
std::string Replace(const std::string& find, const std::string& by, const std::string& answers) {
  return QuickKeys(KeyScript(Ctrl('A'), '\r') + find + "\r\r" + by + "\r\r" + answers);
}

const Lines_ kFive = {"one", "two  2", "three", "four", "five"};

TEST_F(UndoTest, EachKindOfChangeIsOneStepThatGoesBackAndComesAgainExactly) {
  const ChangeCase cases[] = {
      {"a typed run", kFive, 2, 0, 0, "", "abc"},
      {"a typed run in overwrite mode", kFive, 2, 0, 0, KeyScript(Ctrl('B')), "xyz"},
      {"a character deleted", kFive, 2, 0, 0, "", KeyScript(Ctrl('G'))},
      {"a character deleted left", kFive, 2, 0, 0, KeyScript(Ctrl('D'), Ctrl('D')), KeyScript(kBs)},
      {"a line deleted", kFive, 3, 4, 5, "", QuickKeys(KeyScript(Ctrl('D')))},
      {"a line inserted", kFive, 2, 4, 5, "", QuickKeys(KeyScript(Ctrl('I')))},
      {"a split", kFive, 2, 4, 4, KeyScript(Ctrl('D'), Ctrl('D'), Ctrl('D')), "\r"},
      {"a join with the next line", kFive, 1, 3, 5, KeyScript(Ctrl('Z')), KeyScript(Ctrl('G'))},
      {"a join with the line before", kFive, 3, 4, 5, "", KeyScript(kBs)},
      {"a space the cursor adds past the end", kFive, 1, 0, 0, KeyScript(Ctrl('Z')),
       KeyScript(Ctrl('D'))},
      {"spaces the end of line drops", {"ab   ", "c"}, 1, 0, 0, "", KeyScript(Ctrl('Z'))},
      {"a block copy", kFive, 5, 1, 2, "", BlockKeys(KeyScript(Ctrl('C')))},
      {"a block move down", kFive, 5, 1, 2, "", BlockKeys(KeyScript(Ctrl('V')))},
      {"a block move up", kFive, 1, 3, 4, "", BlockKeys(KeyScript(Ctrl('V')))},
      {"a block delete", kFive, 4, 2, 3, "", BlockKeys(KeyScript(Ctrl('Y'), 'y'))},
      {"a block read", kFive, 3, 1, 1, "",
       BlockKeys(KeyScript(Ctrl('R'), 'y') + TypedName("in.txt"))},
      {"one replacement", {"a a", "a"}, 1, 0, 0, "", Replace("a", "bb", "ynq")},
      {"the replacements of one All", {"a a", "x", "a"}, 1, 2, 3, "", Replace("a", "bb", "a")},
      {"a character entered by its code", kFive, 2, 0, 0, "", KeyScript(Ctrl('P'), "n200\r\r")},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.kind);
    platform.AddFile("C:\\IN.TXT", "read\r\nin");
    // Lines above, so that the window's top line is not the first.
    constexpr int kAbove = 15;
    Lines_ lines = NumberedLines(kAbove);
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    SetText(lines);
    if (c.blockFirst != 0) MarkBlock(c.blockFirst + kAbove, c.blockLast + kAbove);
    GoToLine(c.cursorLine + kAbove);
    Press(c.moves);
    ASSERT_EQ(e.history.UndoSteps(), 0u) << "the moves changed the text";
    const EditorSnapshot before = Snapshot();
    Press(c.keys);
    const EditorSnapshot after = Snapshot();
    ASSERT_NE(after.text + after.lineText, before.text + before.lineText) << "no change made";
    EXPECT_EQ(e.history.UndoSteps(), 1u);
    Press(kUndo);
    EXPECT_EQ(Snapshot(), before);
    Press(kRedo);
    EXPECT_EQ(Snapshot(), after);
    Press(kUndo);
    EXPECT_EQ(Snapshot(), before);
    // The screen shows the text as restored.
    std::string shown = e.text.LineText().Sub(e.FirstShownColumn - 1, kShownColumns).str();
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(CursorRowText(), shown);
    EXPECT_EQ(CursorScreenColumn(), e.CursorColumn - e.FirstShownColumn + 1);
    ExpectSound();
    platform.RemoveFile("C:\\IN.TXT");
  }
}

TEST_F(UndoTest, ATypedRunEndsAtAnyOtherKeyAndCursorMovesAreNoChange) {
  SetText({"line"});
  Press("ab", Ctrl('S'), Ctrl('D'), "cd", Ctrl('X'), Ctrl('E'));
  EXPECT_EQ(e.history.UndoSteps(), 2u);
  Press(kUndo);
  EXPECT_EQ(e.text.LineText(), "abline");
  EXPECT_EQ(e.CursorColumn, 3);
  Press(kUndo);
  EXPECT_EQ(e.text.LineText(), "line");
  EXPECT_EQ(e.CursorColumn, 1);
  // Nothing more to undo: the key does nothing.
  Press(kUndo);
  EXPECT_EQ(Lines(), Lines_{"line"});
  Press(kRedo, kRedo, kRedo);
  EXPECT_EQ(e.text.LineText(), "abcdline");
  // A new change forgets what was undone.
  Press(kUndo, "x");
  Press(kRedo);
  EXPECT_EQ(e.text.LineText(), "abxline");
  ExpectSound();
}

TEST_F(UndoTest, OnlyTheControlCodesUndoAndRedoAPastedTriangleIsTyped) {
  SetText({"x"});
  Press("a", ExtendedKey(scan::kCharacter30), ExtendedKey(scan::kCharacter31));
  EXPECT_EQ(e.text.LineText(), "a\x1e\x1fx");
  Press(kUndo);
  EXPECT_EQ(e.text.LineText(), "x");
  Press(kRedo);
  EXPECT_EQ(e.text.LineText(), "a\x1e\x1fx");
  // In a question they are the characters they always were.
  Press(Ctrl('Q'), Ctrl('A'), '\r', ExtendedKey(scan::kCharacter30), "\r\r", "=\r\r", "y");
  EXPECT_EQ(e.text.LineText(), "a=\x1fx");

  // So is the character of every control code, ☺ to ▼, where a line can
  // hold it; a bell, a backspace and the line ends are dropped.
  const std::set<int> dropped = {kBel, kBs, kLf, kCr};
  for (int code = 1; code <= 31; ++code) {
    SCOPED_TRACE(code);
    SetText({"x"});
    Press(ExtendedKey(scan::Character(static_cast<Byte>(code))));
    if (dropped.count(code)) {
      EXPECT_EQ(Lines(), Lines_{"x"});
      EXPECT_EQ(e.text.LineText(), "x");
      EXPECT_EQ(e.history.UndoSteps(), 0u);
    } else {
      EXPECT_EQ(e.text.LineText().str(), std::string(1, char(code)) + "x");
      EXPECT_EQ(e.CursorColumn, 2);
      EXPECT_EQ(e.history.UndoSteps(), 1u);
    }
  }
  // After ^K it names no command: a ☻ is not ^B.
  SetText({"x"});
  Press(Ctrl('K'), ExtendedKey(scan::Character(2)));
  EXPECT_EQ(e.text.BlockBegin().start, 0);
  // In a question a ☺ is entered and a ♪ neither ends the entry nor
  // confirms it.
  SetText({"a\x01x"});
  const std::string note = KeyScript(ExtendedKey(scan::Character(kCr)));
  Press(Ctrl('Q'), Ctrl('A'), '\r', ExtendedKey(scan::Character(1)), note, "\r", note, "\r",
        "=\r\r", "y");
  EXPECT_EQ(e.text.LineText(), "a=x");
  ExpectSound();
}

TEST_F(UndoTest, LoadStartsANewHistoryAndSaveKeepsIt) {
  platform.AddFile("C:\\IN.TXT", "in\r\n");
  Press("abc", Ctrl('K'), Ctrl('L'), 'y', TypedName("in.txt"));
  ASSERT_EQ(Lines(), Lines_{"in"});
  Press(kUndo);
  EXPECT_EQ(Lines(), Lines_{"in"});
  Press("x", Ctrl('K'), Ctrl('S'), kUndo);
  EXPECT_EQ(platform.FileContents("C:\\IN.TXT"), "xin\r\n\x1a");
  EXPECT_EQ(e.text.LineText(), "in");
  ExpectSound();
}

TEST_F(UndoTest, TheHistoryDropsItsOldestStepsPastOneMebibyteAndNeverTouchesThePool) {
  // A block of about 20 KB copied and deleted again and again: each of the
  // 60 steps holds its bytes.
  Lines_ lines = FillerLines(20000);
  lines.push_back("end");
  SetText(lines);
  const EditorSnapshot loaded = Snapshot();
  for (int i = 0; i < 30; ++i) {
    // The block marked (no change), copied before the last line and deleted.
    Press(Ctrl('T'), Ctrl('K'), Ctrl('B'), Ctrl('V'), Ctrl('E'), Ctrl('K'), Ctrl('K'), Ctrl('V'));
    Press(Ctrl('K'), Ctrl('C'), Ctrl('K'), Ctrl('Y'), 'y');
    ASSERT_EQ(p.Memory.Free(), p.Memory.Capacity());
  }
  EXPECT_LE(e.history.Bytes(), UndoHistory::kCapacity);
  EXPECT_LT(e.history.UndoSteps(), 60u) << "the oldest steps were dropped";
  EXPECT_GT(e.history.UndoSteps(), 40u);
  for (size_t n = e.history.UndoSteps(); n > 0; --n) Press(kUndo);
  EXPECT_EQ(e.history.UndoSteps(), 0u);
  EXPECT_NE(Snapshot(), loaded) << "the first steps were dropped, so undo stops short of the load";
  ExpectSound();
}

// A step of one typed character costs little besides its byte: the bound
// holds 10,000 of them on a template's 79-character lines, and undoing them
// all gives the text back.
TEST_F(UndoTest, TheBoundHoldsTenThousandStepsOfOneTypedCharacter) {
  Lines_ lines(30, std::string(79, '.'));
  SetText(lines);
  const EditorSnapshot loaded = Snapshot();
  Press(Ctrl('B'));
  constexpr int kSteps = 10000;
  for (int i = 0; i < kSteps; ++i) {
    // A character typed over one of the line, then the cursor back to it: a
    // step each, on lines that do not change otherwise.
    Press(static_cast<char>('a' + i % 26), Ctrl('S'));
    if (i % 50 == 49) Press(Ctrl('X'));
  }
  EXPECT_EQ(e.history.UndoSteps(), static_cast<size_t>(kSteps));
  EXPECT_LE(e.history.Bytes(), UndoHistory::kCapacity);
  for (int n = 0; n < kSteps; ++n) Press(kUndo);
  EXPECT_EQ(Snapshot().text, loaded.text);
  ExpectSound();
}

// Random streams of editing keys; then undo all the way back gives the text
// loaded, and redo all the way the text before the undos, exactly.
TEST_F(UndoTest, UndoAllTheWayBackAndRedoAllTheWayForwardOverRandomEditing) {
  std::mt19937 random(31);
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::string edits[] = {
      "q",
      "ab c",
      "\r",
      std::string(1, char(kBs)),
      KeyScript(Ctrl('G')),
      KeyScript(Ctrl('D')),
      KeyScript(Ctrl('S')),
      KeyScript(Ctrl('E')),
      KeyScript(Ctrl('X')),
      KeyScript(Ctrl('Z')),
      KeyScript(Ctrl('W')),
      KeyScript(Ctrl('A')),
      KeyScript(Ctrl('F')),
      KeyScript(Ctrl('B')),
      KeyScript(Ctrl('R')),
      KeyScript(Ctrl('C')),
      QuickKeys(KeyScript(Ctrl('D'))),
      QuickKeys(KeyScript(Ctrl('I'))),
      BlockKeys(KeyScript(Ctrl('B'))),
      BlockKeys(KeyScript(Ctrl('K'))),
      BlockKeys(KeyScript(Ctrl('C'))),
      BlockKeys(KeyScript(Ctrl('V'))),
      BlockKeys(KeyScript(Ctrl('Y'), 'y')),
      BlockKeys(KeyScript(Ctrl('U'))),
      Replace("a", "xy", "yna"),
      Replace("b", "", "yq"),
      KeyScript(Ctrl('P'), "n", std::to_string(32 + below(200)), "\r\r"),
      std::string(90, 'w'),
  };
  for (int run = 0; run < 150; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    Lines_ lines;
    for (int i = below(30) + 1; i > 0; --i)
      lines.push_back(std::string(below(90), char('a' + below(3))));
    SetText(lines);
    if (!e.InsertMode) Press(Ctrl('B'));
    e.history.Start(e);
    // The loaded text, with the markers and the cursor where the moves
    // before the first change left them. (A press can move the cursor and
    // then change the text, a ^QA without occurrences before the typed
    // answers: then the cursor is where the press left it and only the text and the
    // markers are compared.)
    EditorSnapshot loaded = Snapshot();
    for (int i = below(80) + 1; i > 0; --i) {
      // ^J does nothing: it answers a refusal's wait for a key, and the
      // second is read by the key loop, which notes a command the script
      // left waiting (a replace-all the first ^J interrupted) as the next
      // key would.
      Press(edits[below(static_cast<int>(std::size(edits)))], Ctrl('J'));
      Press(Ctrl('J'));
      if (e.history.UndoSteps() == 0) loaded = Snapshot();
    }
    const EditorSnapshot edited = Snapshot();
    const size_t steps = e.history.UndoSteps();
    for (size_t n = 0; n <= steps; ++n) Press(kUndo);
    const EditorSnapshot back = Snapshot();
    ASSERT_EQ(AsShown(back), AsShown(loaded));
    ASSERT_EQ(back.blockBegin, loaded.blockBegin);
    ASSERT_EQ(back.blockEnd, loaded.blockEnd);
    if (back.cursor == loaded.cursor && back.cursorColumn == loaded.cursorColumn) {
      ASSERT_EQ(back, loaded);
    }
    for (size_t n = 0; n <= steps; ++n) Press(kRedo);
    ASSERT_EQ(Snapshot(), edited);
    ExpectSound();
  }
}

}  // namespace
}  // namespace pt
