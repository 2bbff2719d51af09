// The stored lines: moving between them, writing the cursor line back and
// deleting it.
#include "editor_fixture.h"

namespace pt {
namespace {

using TextModelTest = EditorTest;

// Byte 0 is a line feed, so the first line, like the others, follows one. The empty line is the
// carriage return and line feed at 1 and 2, and the end marker 26 stands at 3.
TEST_F(TextModelTest, FreshEditorHoldsOneEmptyLineWithSentinelAndEndMarker) {
  EXPECT_EQ(p.TextBuffer[0], 10);
  EXPECT_EQ(p.TextBuffer[1], 13);
  EXPECT_EQ(p.TextBuffer[2], 10);
  EXPECT_EQ(p.TextBuffer[3], 26);
  // TextEnd is the position of the end marker, not a count of characters.
  EXPECT_EQ(e.TextEnd, 3);
  EXPECT_EQ(Lines(), std::vector<std::string>{""});
}

TEST_F(TextModelTest, LineMovesStopAtTheFirstAndLastLine) {
  // "one" starts at 1 and takes five bytes with its line end, so the empty line is at 6 and
  // "three" at 8.
  SetText({"one", "", "three"});
  uint16_t at = 1;
  PreviousLine(p, at);
  EXPECT_EQ(at, 1);
  NextLine(p, at);
  EXPECT_EQ(at, 6);
  NextLine(p, at);
  EXPECT_EQ(at, 8);
  EXPECT_EQ(LineAt(p, at), "three");
  NextLine(p, at);
  // On the last line the position stays at the line's start and does not run on to the end marker.
  EXPECT_EQ(at, 8);
  PreviousLine(p, at);
  EXPECT_EQ(at, 6);
  EXPECT_EQ(LineAt(p, at), "");
  PreviousLine(p, at);
  EXPECT_EQ(at, 1);
}

TEST_F(TextModelTest, UnchangedLineCommitsEvenWithNoFreeBytes) {
  SetTextLeavingFree({"abc"}, 0);
  e.LineText = "something much longer";
  // The flag alone decides: with it clear, LineText is not compared with the stored line or
  // measured against the free space, so the longer text is ignored and the commit succeeds.
  e.LineChanged = false;
  EXPECT_TRUE(CommitLine(p));
  EXPECT_EQ(LineAt(p, 1), "abc");
  EXPECT_EQ(BufferLimit - e.TextEnd, 0);
}

TEST_F(TextModelTest, CommitOfAShorterLineIsRefusedWhenTheWholeLineExceedsTheFreeBytes) {
  // The new line has 40 characters against 50 stored, so it would need no extra room. It is still
  // refused, because its whole length is compared with the 30 free bytes.
  SetTextLeavingFree({std::string(50, 'x'), "next"}, 30);
  e.LineText = Text(std::string(40, 'y'));
  e.LineChanged = true;
  // The key that answers the refusal's message.
  platform.PushKeys(" ");
  EXPECT_FALSE(CommitLine(p));
  EXPECT_NE(platform.StreamText().find("STRING TOO BIG TO FIT IN EDIT BUFFER--MAKE IT SHORTER"),
            std::string::npos);
  EXPECT_EQ(LineAt(p, 1).str(), std::string(50, 'x'));
  EXPECT_EQ(e.LineText.str(), std::string(40, 'y'));
  // The refused text stays in LineText, but the flag is cleared. Until the line is marked changed
  // again, a further commit succeeds and leaves the old line stored.
  EXPECT_FALSE(e.LineChanged);
  EXPECT_EQ(BufferLimit - e.TextEnd, 30);
  EXPECT_EQ(Row(20), HelpLineText);
}

TEST_F(TextModelTest, CommitStoresTheLineWithoutTrailingSpacesAndMovesTheRest) {
  SetText({"ab", "cd", "ef"});
  e.BlockBegin = 1;  // at the cursor line: stays
  e.BlockBeginLineNo = 1;
  e.BlockEnd = 5;    // the line after: moves with the growth
  e.BlockEndLineNo = 2;
  e.LineText = "abcd   ";
  e.LineChanged = true;
  EXPECT_TRUE(CommitLine(p));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abcd", "cd", "ef"}));
  EXPECT_EQ(e.LineText, "abcd");
  EXPECT_FALSE(e.LineChanged);
  // The three lines take 4 bytes each, so the end was at 13. The spaces are dropped, the line
  // grows by two, and both the end and the marker at 5 move on by two.
  EXPECT_EQ(e.TextEnd, 15);
  EXPECT_EQ(p.TextBuffer[15], 26);
  EXPECT_EQ(e.BlockBegin, 1);
  EXPECT_EQ(e.BlockEnd, 7);
  EXPECT_EQ(e.BlockEndLineNo, 2);
}

TEST_F(TextModelTest, CommittingALineWithALineEndStoresTwoLinesAndCountsMarkersOn) {
  SetText({"abcdef", "next"});
  // "abcdef" and its line end fill 1 to 8, so "next" starts at 9. The new text is two bytes
  // longer, which takes it to 11.
  e.BlockBegin = e.BlockEnd = 9;
  e.BlockBeginLineNo = e.BlockEndLineNo = 2;
  e.LineText = "abc\r\ndef";
  e.LineChanged = true;
  EXPECT_TRUE(CommitLine(p));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abc", "def", "next"}));
  EXPECT_EQ(LineAt(p, e.BlockBegin), "next");
  EXPECT_EQ(e.BlockBeginLineNo, 3);
  EXPECT_EQ(e.BlockEndLineNo, 3);
}

TEST_F(TextModelTest, ShorterLineMovesTheRestDown) {
  SetText({"abcdef", "next"});
  e.LineText = "ab";
  e.LineChanged = true;
  EXPECT_TRUE(CommitLine(p));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"ab", "next"}));
  // Four bytes fewer than the 15 before, with the end marker moved down too.
  EXPECT_EQ(e.TextEnd, 11);
}

TEST_F(TextModelTest, DeletingTheOnlyOrLastLineLeavesAnEmptyLastLine) {
  SetText({"only"});
  DeleteCurrentLine(p);
  EXPECT_EQ(Lines(), std::vector<std::string>{""});
  EXPECT_EQ(e.TextEnd, 3);

  SetText({"one", "two"});
  // "two" starts at 6. Deleting it leaves its line end at 6 and 7, so the end marker is at 8.
  e.CurLineStart = 6;
  e.BlockBegin = e.BlockEnd = 6;
  DeleteCurrentLine(p);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"one", ""}));
  EXPECT_EQ(e.TextEnd, 8);
  EXPECT_EQ(p.TextBuffer[8], 26);
  EXPECT_EQ(e.BlockBegin, 6) << "markers stay on the emptied last line";
}

TEST_F(TextModelTest, DeletingALineKeepsTheBlockOnTheLinesItCovered) {
  struct Case {
    const char* name;
    uint16_t begin, beginNo, end, endNo;      // before deleting line 2 ("two", at 6)
    // A begin of 0 means that no block is marked, which is possible because the first line starts
    // at 1.
    uint16_t wantBegin, wantBeginNo, wantEnd, wantEndNo;
  };
  const Case cases[] = {
      {"block of exactly the deleted line is unmarked", 6, 2, 6, 2, 0, 2, 0, 2},
      {"block starting at the deleted line begins at the line moved up", 6, 2, 11, 3, 6, 2, 6, 2},
      {"block after the deleted line moves back one line", 11, 3, 18, 4, 6, 2, 13, 3},
      {"block before the deleted line stays", 1, 1, 1, 1, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SetText({"one", "two", "three", "four"});
    e.CurLineStart = 6;
    e.CurLineNo = 2;
    e.BlockBegin = c.begin;
    e.BlockBeginLineNo = c.beginNo;
    e.BlockEnd = c.end;
    e.BlockEndLineNo = c.endNo;
    DeleteCurrentLine(p);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "three", "four"})) << c.name;
    EXPECT_EQ(e.BlockBegin, c.wantBegin) << c.name;
    EXPECT_EQ(e.BlockEnd, c.wantEnd) << c.name;
    // Without a block the line numbers carry no meaning, so they are compared only while one is
    // marked.
    if (c.wantBegin != 0) {
      EXPECT_EQ(e.BlockBeginLineNo, c.wantBeginNo) << c.name;
      EXPECT_EQ(e.BlockEndLineNo, c.wantEndNo) << c.name;
    }
  }
}

}  // namespace
}  // namespace pt
