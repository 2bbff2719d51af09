// The stored lines: moving between them, writing the cursor line back and
// deleting it.
#include <functional>
#include <random>

#include "editor_fixture.h"

namespace pt {
namespace {

using TextModelTest = EditorTest;

TEST_F(TextModelTest, FreshEditorHoldsOneEmptyLineWithSentinelAndEndMarker) {
  EXPECT_EQ(e.text[0], 10);
  EXPECT_EQ(e.text[1], 13);
  EXPECT_EQ(e.text[2], 10);
  EXPECT_EQ(e.text[3], 26);
  EXPECT_EQ(e.text.End(), 3);
  EXPECT_EQ(Lines(), std::vector<std::string>{""});
}

// A line takes its length plus 2 bytes: "one" starts at 1, the empty line at 6 and "three" at 8.
// At either end of the text the offset is left as it was, which is how a caller can tell that
// there is no further line.
TEST_F(TextModelTest, LineMovesStopAtTheFirstAndLastLine) {
  SetText({"one", "", "three"});
  uint16_t at = 1;
  e.text.PreviousLine(at);
  EXPECT_EQ(at, 1);
  e.text.NextLine(at);
  EXPECT_EQ(at, 6);
  e.text.NextLine(at);
  EXPECT_EQ(at, 8);
  EXPECT_EQ(e.text.LineAt(at), "three");
  e.text.NextLine(at);
  EXPECT_EQ(at, 8);
  e.text.PreviousLine(at);
  EXPECT_EQ(at, 6);
  EXPECT_EQ(e.text.LineAt(at), "");
  e.text.PreviousLine(at);
  EXPECT_EQ(at, 1);
}

// Without the changed mark, the commit succeeds and leaves the stored line alone, so the long
// working copy is neither measured against the room nor written.
TEST_F(TextModelTest, UnchangedLineCommitsEvenWithNoFreeBytes) {
  SetTextLeavingFree({"abc"}, 0);
  e.text.SetLineText("something much longer");
  e.text.SetLineChanged(false);
  EXPECT_TRUE(CommitLine(e));
  EXPECT_EQ(e.text.LineAt(1), "abc");
  EXPECT_EQ(BufferLimit - e.text.End(), 0);
}

// The 40 characters would fit in the place of the 50, but the commit measures the whole new line
// against the 30 free bytes, not the growth. A refusal leaves the stored text alone, keeps the
// working copy and clears the changed mark, so a further commit passes without storing.
TEST_F(TextModelTest, CommitOfAShorterLineIsRefusedWhenTheWholeLineExceedsTheFreeBytes) {
  SetTextLeavingFree({std::string(50, 'x'), "next"}, 30);
  e.text.SetLineText(Text(std::string(40, 'y')));
  e.text.SetLineChanged(true);
  // Queued beforehand, because the refusal waits for a key inside CommitLine.
  platform.PushKeys(" ");
  EXPECT_FALSE(CommitLine(e));
  EXPECT_NE(platform.StreamText().find("STRING TOO BIG TO FIT IN EDIT BUFFER--MAKE IT SHORTER"),
            std::string::npos);
  EXPECT_EQ(e.text.LineAt(1).str(), std::string(50, 'x'));
  EXPECT_EQ(e.text.LineText().str(), std::string(40, 'y'));
  EXPECT_FALSE(e.text.LineChanged());
  EXPECT_EQ(BufferLimit - e.text.End(), 30);
  EXPECT_EQ(Row(20), HelpLineText);
}

// "ab" becomes "abcd", a growth of 2: the block end goes from 5 to 7 and the end of the text from
// 13 to 15. The marker at the start of the changed line keeps its offset. The working copy is
// trimmed along with the stored line.
TEST_F(TextModelTest, CommitStoresTheLineWithoutTrailingSpacesAndMovesTheRest) {
  SetText({"ab", "cd", "ef"});
  e.text.SetBlockBegin({1, 1});  // at the cursor line: stays
  e.text.SetBlockEnd({5, 2});    // the line after: moves with the growth
  e.text.SetLineText("abcd   ");
  e.text.SetLineChanged(true);
  EXPECT_TRUE(CommitLine(e));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abcd", "cd", "ef"}));
  EXPECT_EQ(e.text.LineText(), "abcd");
  EXPECT_FALSE(e.text.LineChanged());
  EXPECT_EQ(e.text.End(), 15);
  EXPECT_EQ(e.text[15], 26);
  EXPECT_EQ(e.text.BlockBegin().start, 1);
  EXPECT_EQ(e.text.BlockEnd().start, 7);
  EXPECT_EQ(e.text.BlockEnd().lineNo, 2);
}

TEST_F(TextModelTest, CommittingALineWithALineEndStoresTwoLinesAndCountsMarkersOn) {
  SetText({"abcdef", "next"});
  e.text.MarkBlock({9, 2}, {9, 2});
  e.text.SetLineText("abc\r\ndef");
  e.text.SetLineChanged(true);
  EXPECT_TRUE(CommitLine(e));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abc", "def", "next"}));
  EXPECT_EQ(e.text.LineAt(e.text.BlockBegin().start), "next");
  EXPECT_EQ(e.text.BlockBegin().lineNo, 3);
  EXPECT_EQ(e.text.BlockEnd().lineNo, 3);
}

TEST_F(TextModelTest, ShorterLineMovesTheRestDown) {
  SetText({"abcdef", "next"});
  e.text.SetLineText("ab");
  e.text.SetLineChanged(true);
  EXPECT_TRUE(CommitLine(e));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"ab", "next"}));
  EXPECT_EQ(e.text.End(), 11);
}

// The text must keep at least one line, and a deleted last line is emptied rather than removed. In
// the second part "two" starts at 6; its three letters go and its CR LF stays, so the end is 1 + 5
// + 2 = 8.
TEST_F(TextModelTest, DeletingTheOnlyOrLastLineLeavesAnEmptyLastLine) {
  SetText({"only"});
  DeleteCurrentLine(e);
  EXPECT_EQ(Lines(), std::vector<std::string>{""});
  EXPECT_EQ(e.text.End(), 3);

  SetText({"one", "two"});
  e.text.SetCursor({6, e.text.Cursor().lineNo});
  e.text.MarkBlock({6, e.text.BlockBegin().lineNo}, {6, e.text.BlockEnd().lineNo});
  DeleteCurrentLine(e);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"one", ""}));
  EXPECT_EQ(e.text.End(), 8);
  EXPECT_EQ(e.text[8], 26);
  EXPECT_EQ(e.text.BlockBegin().start, 6) << "markers stay on the emptied last line";
}

TEST_F(TextModelTest, DeletingALineKeepsTheBlockOnTheLinesItCovered) {
  // A block end is the start of the block's last line, not the place behind it. Offset 0 means
  // unset, and for such a case the wanted line numbers are not compared.
  struct Case {
    const char* name;
    uint16_t begin, beginNo, end, endNo;  // before deleting line 2 ("two", at 6)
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
    e.text.SetCursor({6, 2});
    e.text.SetBlockBegin({c.begin, c.beginNo});
    e.text.SetBlockEnd({c.end, c.endNo});
    DeleteCurrentLine(e);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "three", "four"})) << c.name;
    EXPECT_EQ(e.text.BlockBegin().start, c.wantBegin) << c.name;
    EXPECT_EQ(e.text.BlockEnd().start, c.wantEnd) << c.name;
    if (c.wantBegin != 0) {
      EXPECT_EQ(e.text.BlockBegin().lineNo, c.wantBeginNo) << c.name;
      EXPECT_EQ(e.text.BlockEnd().lineNo, c.wantEndNo) << c.name;
    }
  }
}

}  // namespace
}  // namespace pt

namespace pt {
namespace {

// Whole lines inserted, erased and moved at random, beside a list of lines
// that does the same: the bytes, the line count and every marker (each
// riding on one line) agree after every step.
TEST(EditTextPrimitives, MarkersAndCountFollowTheirLinesThroughEveryChange) {
  // The seed is fixed, so a failing step comes up again in the next run.
  std::mt19937 random(20);
  for (int run = 0; run < 40; ++run) {
    std::vector<std::string> lines{"a", "bb", "", "ccc", "d"};
    EditText t;
    const std::string body = "a\r\nbb\r\n\r\nccc\r\nd\r\n";
    // A new text holds one empty line; its CR LF, the 2 bytes at offset 1, is replaced by the
    // body, so no extra line is left at the end.
    t.Replace(1, 2, reinterpret_cast<const Byte*>(body.data()), static_cast<uint32_t>(body.size()));
    // The line index each marker rides on: cursor, block begin, block end.
    std::array<size_t, 3> on{0, 1, 3};
    // The offset worked out from the list alone, as a check independent of EditText. With the
    // first lines, index 3 gives 1 + 3 + 4 + 2 = 10. An index equal to the number of lines gives
    // the end of the text.
    auto startOf = [&](size_t index) {
      uint16_t at = 1;
      for (size_t i = 0; i < index; ++i) at = static_cast<uint16_t>(at + lines[i].size() + 2);
      return at;
    };
    auto place = [&] {
      Mark marks[3];
      for (size_t m = 0; m < 3; ++m) marks[m] = {startOf(on[m]), static_cast<uint16_t>(on[m] + 1)};
      t.SetCursor(marks[0]);
      t.MarkBlock(marks[1], marks[2]);
      t.SetTop(1);
    };
    // The markers are set this once. From here on the changes themselves must carry them along;
    // setting them again in the loop would hide a mistake.
    place();
    for (int step = 0; step < 30; ++step) {
      const size_t n = lines.size();
      const size_t first = random() % n;
      // Between 1 and the number of lines from first to the end, so the range cannot run past the
      // text: with n = 5 and first = 2, from 1 to 3.
      const size_t count = 1 + random() % (n - first);
      const int kind = static_cast<int>(random() % 3);
      std::string what;
      if (kind == 0) {
        // New lines in front of line first; markers on it and after stay on
        // their lines, except one exactly at the place, which stays there.
        const std::vector<std::string> added{"new" + std::to_string(step), ""};
        const std::string bytes = added[0] + "\r\n\r\n";
        ASSERT_TRUE(t.Insert(startOf(first), reinterpret_cast<const Byte*>(bytes.data()),
                             static_cast<uint32_t>(bytes.size())));
        for (size_t& m : on)
          if (m > first) m += 2;
        lines.insert(lines.begin() + static_cast<long>(first), added.begin(), added.end());
        what = "insert at " + std::to_string(first);
      } else if (kind == 1 && count < n) {
        t.Erase(startOf(first), startOf(first + count) - startOf(first));
        for (size_t& m : on) m = m >= first + count ? m - count : std::min(m, first);
        lines.erase(lines.begin() + static_cast<long>(first),
                    lines.begin() + static_cast<long>(first + count));
        what = "erase " + std::to_string(first) + "+" + std::to_string(count);
      } else if (kind == 2 && first + count < n) {
        // Lines [first, first + count) to stand before line to.
        const size_t to = first + count + 1 + random() % (n - first - count);
        const uint16_t bytes = static_cast<uint16_t>(startOf(first + count) - startOf(first));
        t.MoveRange(startOf(first), bytes, to == n ? t.End() : startOf(to));
        for (size_t& m : on) {
          if (m >= first && m < first + count)
            m += to - first - count;
          else if (m >= first + count && m < to)
            m -= count;
        }
        // The rotation puts the lines up to index to in front of the range, which is the same move
        // made on the list.
        std::rotate(lines.begin() + static_cast<long>(first),
                    lines.begin() + static_cast<long>(first + count),
                    lines.begin() + static_cast<long>(to));
        what = "move " + std::to_string(first) + "+" + std::to_string(count) + " before " +
               std::to_string(to);
      } else {
        // Reached when an erase would take out the whole text or a move has no line behind its
        // range. The step is dropped, not drawn again.
        continue;
      }
      std::string want;
      for (const std::string& line : lines) want += line + "\r\n";
      ASSERT_EQ(std::string(reinterpret_cast<const char*>(t.Data(1)), t.End() - 1), want) << what;
      ASSERT_EQ(t[t.End()], kEndOfFileMark) << what;
      ASSERT_EQ(t.LineCount(), lines.size()) << what;
      const Mark marks[] = {t.Cursor(), t.BlockBegin(), t.BlockEnd()};
      for (size_t m = 0; m < 3; ++m)
        ASSERT_EQ(marks[m], (Mark{startOf(on[m]), static_cast<uint16_t>(on[m] + 1)}))
            << what << ", marker " << m;
      // (An erase of the last lines leaves a marker at the end, where a
      // command puts an empty line.)
      if (on[0] < lines.size()) {
        ASSERT_EQ(t.FindLine(static_cast<uint32_t>(on[0] + 1)), t.Cursor()) << what;
      }
    }
  }
}

// Every change is recorded as it is made, so that the history can take a
// sequence of them back and make it again: each primitive alone, one after
// another, and edits of LineText among them.
TEST(EditTextPrimitives, RecordedChangesGoBackAndComeAgainExactly) {
  const std::string body = "a\r\nbb\r\nccc\r\nd\r\n";
  auto bytes = [](const char* s) { return reinterpret_cast<const Byte*>(s); };
  struct Case {
    const char* name;
    std::function<void(EditText&)> change;
  };
  // In the starting text "a" is at 1, "bb" at 4, "ccc" at 8 and "d" at 13, and the end is 16. So
  // the erase takes out the "ccc" line, the copy puts it in front of "a", and the two moves carry
  // a line down and up.
  const Case cases[] = {
      {"replace", [&](EditText& t) { t.Replace(4, 2, bytes("xyz"), 3); }},
      {"erase", [](EditText& t) { t.Erase(8, 5); }},
      {"copy", [](EditText& t) { t.CopyRange(8, 5, 1); }},
      {"move down", [](EditText& t) { t.MoveRange(1, 3, 8); }},
      {"move up", [](EditText& t) { t.MoveRange(8, 5, 4); }},
      {"file bytes",
       [&](EditText& t) {
         // The lines end in a bare LF and a bare CR, not in the CR LF of the stored text.
         uint16_t last = 0;
         t.InsertFileBytes(4, bytes("new\nline\r"), 9, last);
       }},
      {"a whole file", [&](EditText& t) { t.LoadFileBytes(bytes("x\r\n\ty"), 5); }},
      {"cut to an empty line", [](EditText& t) { t.EndWithEmptyLine(8); }},
      {"the line edited and stored",
       [](EditText& t) {
         // The working copy goes from "a" to "a12", "12", "Z2" and "Z2   " before it is trimmed
         // and stored. The last call then makes it differ from the stored line, so that both have
         // to be restored on their own.
         t.FetchLineText();
         t.InsertIntoLineText(1, "12");
         t.EraseFromLineText(0, 1);
         t.SetLineTextChar(0, 'Z');
         t.AppendToLineText(std::string_view("   "));
         t.TrimLineText();
         t.StoreLineText();
         t.SetLineText("other");
       }},
      {"a sequence",
       [&](EditText& t) {
         // An offset here counts on the text the step before has left. After the move "bb" is at 1
         // and its LF at 4, so the erase starts in the middle of a line end: the changes work on
         // bytes, not on whole lines.
         t.Replace(13, 1, bytes("e"), 1);
         t.MoveRange(1, 3, 8);
         t.Erase(4, 4);
         t.CopyRange(1, 6, 4);
         t.EndWithEmptyLine(10);
       }},
  };
  // Stored text and working copy together, since changes to either are recorded.
  const auto state = [](const EditText& t) {
    return std::string(reinterpret_cast<const char*>(t.Data(1)), t.End() - 1u) + "|" +
           t.LineText().str();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditText t;
    t.Replace(1, 2, bytes(body.data()), static_cast<uint32_t>(body.size()));
    t.SetLineText("a");
    // Filling the text was recorded as well; without this, taking back would go past the state
    // kept in the next line.
    t.ForgetChanges();
    const std::string was = state(t);
    c.change(t);
    const std::string now = state(t);
    // A case that changed nothing would pass the checks below without proving anything.
    ASSERT_NE(now, was);
    const TextChanges changes = t.TakeChanges();
    ASSERT_FALSE(changes.empty());
    // Last change first: a recorded offset fits the text as it was when that change was made, and
    // this order brings that text back before the change is undone.
    changes.ForEachBackward([&](const TextChange& change) { t.TakeBack(change); });
    EXPECT_EQ(state(t), was);
    changes.ForEach([&](const TextChange& change) { t.MakeAgain(change); });
    EXPECT_EQ(state(t), now);
    // Counting line feeds in the joined state works because no case leaves one in the working
    // copy.
    EXPECT_EQ(t.LineCount(), static_cast<uint32_t>(std::count(now.begin(), now.end(), '\n')));
    EXPECT_TRUE(t.TakeChanges().empty()) << "taking back and making again records nothing";
  }
  // A change refused for want of room records nothing.
  EditText full;
  // A new text ends at 3, so this many bytes bring the end exactly to the limit. One more byte has
  // to be refused.
  const std::string fill(BufferLimit - 3, 'x');
  full.Insert(1, bytes(fill.data()), static_cast<uint32_t>(fill.size()));
  full.ForgetChanges();
  EXPECT_FALSE(full.Insert(1, bytes("y"), 1));
  EXPECT_TRUE(full.TakeChanges().empty());
}

// Insert and CopyRange must check the room before they move a byte: after both refusals the end
// and the first character are as they were. The erase then shifts the text by 10, and the block
// begin, at 0 for unset, must not be shifted with it.
TEST(EditTextPrimitives, AChangeThatDoesNotFitChangesNothing) {
  EditText t;
  const std::string full(BufferLimit - 3, 'x');
  ASSERT_TRUE(
      t.Insert(1, reinterpret_cast<const Byte*>(full.data()), static_cast<uint32_t>(full.size())));
  EXPECT_EQ(t.Free(), 0);
  const Byte one = 'y';
  EXPECT_FALSE(t.Insert(1, &one, 1));
  EXPECT_FALSE(t.CopyRange(1, 1, 1));
  EXPECT_EQ(t.End(), BufferLimit);
  EXPECT_EQ(t[1], 'x');
  // An unset block marker stays unset whatever moves.
  t.Erase(1, 10);
  EXPECT_EQ(t.BlockBegin().start, 0);
  // The x's went in before the CR LF of the empty line, so the text is one long line and stays one
  // after the erase.
  EXPECT_EQ(t.LineCount(), 1u);
}

}  // namespace
}  // namespace pt
