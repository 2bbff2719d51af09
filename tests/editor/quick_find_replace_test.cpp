// Find and replace: case folding, the blotting of declined and inserted
// text, the prompts, replace-all and its interruption, the count line.
#include "editor_fixture.h"

namespace pt {
namespace {

// ^A after ^Q, Enter for "start", the two texts each confirmed with Enter.
std::string FindKeys(const std::string& find, const std::string& replace) {
  // Each text is followed by two Enters. The keys that answer the questions are not included:
  // callers append them, and a call without any ends at the first question.
  return KeyScript(Ctrl('A'), '\r') + find + "\r\r" + replace + "\r\r";
}

// One run of the command on a whole text with the cursor starting on its first line, and the state
// it must leave behind.
struct ReplaceCase {
  const char* name;
  Lines_ text;
  // answers holds one key for each question expected, so its length also fixes how many
  // occurrences are offered. After an "a" no more keys are needed.
  std::string find, replace, answers;
  Lines_ expected;
  // Replacements made, not questions asked: with answers "na" the first occurrence is declined and
  // two are changed, so it is 2.
  int count;
  // Counted from 1. It also indexes expected, so it must lie between 1 and the number of expected
  // lines.
  int endLine;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReplaceCase. PrintToString quotes and escapes the texts, which keeps spaces and bytes such as
// 0x81 readable in a failure.
void PrintTo(const ReplaceCase& c, std::ostream* os) {
  *os << c.name << ": " << ::testing::PrintToString(c.text) << ", find "
      << ::testing::PrintToString(c.find) << ", replace " << ::testing::PrintToString(c.replace)
      << ", answers " << ::testing::PrintToString(c.answers) << ", expected "
      << ::testing::PrintToString(c.expected) << ", " << c.count << " change(s), ending on line "
      << c.endLine;
}

class FindAndReplace : public EditorTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(FindAndReplace, OffersEachOccurrenceOnceAndCountsTheChanges) {
  const ReplaceCase& c = GetParam();
  SetText(c.text);
  // Every answer is used and no further question is asked: a question
  // beyond the answers would end the key script.
  Quick(FindKeys(c.find, c.replace) + c.answers);
  EXPECT_EQ(Lines(), c.expected);
  EXPECT_EQ(e.ChangeCount, c.count);
  EXPECT_EQ(e.text.Cursor().lineNo, c.endLine);
  EXPECT_EQ(e.CursorColumn, 1);
  EXPECT_EQ(MessageRow(1), std::to_string(c.count) + " change(s) made if no error occured");
  EXPECT_EQ(MessageRow(2), HelpLineText);
  std::string shown = c.expected[c.endLine - 1];
  shown.erase(shown.find_last_not_of(' ') + 1);  // a row is read without its trailing spaces
  EXPECT_EQ(CursorRowText(), shown);
  EXPECT_EQ(platform.CursorRow(), kCursorScreenRow);
  EXPECT_EQ(platform.CursorColumn(), 1);
  ExpectSound();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindAndReplace,
    ::testing::Values(
        ReplaceCase{"LettersMatchTheirCapitals",
                    {"abc ABC Abc aBd"},
                    "abc",
                    "x",
                    "yyy",
                    {"x x x aBd"},
                    3,
                    1},
        // 0x81 and 0x9A are a small and a capital u with diaeresis.
        ReplaceCase{"DiacriticsMatchOnlyThemselves",
                    {"\x81"
                     "ber \x9A"
                     "ber"},
                    "\x81",
                    "u",
                    "y",
                    {"uber \x9A"
                     "ber"},
                    1,
                    1},
        ReplaceCase{"DeclinedTextIsNotOfferedAgain", {"aaa"}, "aa", "b", "n", {"aaa"}, 0, 1},
        ReplaceCase{"InsertedTextIsNotSearchedAgain", {"aaa"}, "a", "aa", "a", {"aaaaaa"}, 3, 1},
        ReplaceCase{"DeletionOffersTheOccurrenceItForms", {"aabb"}, "ab", "", "yy", {""}, 2, 1},
        ReplaceCase{"EachLineIsAskedInTurn", {"one", "two"}, "o", "0", "yy", {"0ne", "tw0"}, 2, 2},
        ReplaceCase{"QuitEndsOnTheLineOfTheLastOccurrence",
                    {"x1", "a", "x2", "a", "x3"},
                    "x",
                    "y",
                    "yq",
                    {"y1", "a", "x2", "a", "x3"},
                    1,
                    3},
        ReplaceCase{"AllGoesOnThroughTheFollowingLines",
                    {"a-a", "b", "a"},
                    "a",
                    "c",
                    "na",
                    {"a-c", "b", "c"},
                    2,
                    3},
        ReplaceCase{"NoOccurrenceEndsOnTheLastLine",
                    {"L1", "L2", "L3"},
                    "zz",
                    "y",
                    "",
                    {"L1", "L2", "L3"},
                    0,
                    3},
        // Storing trims trailing spaces only beyond the length the line had.
        ReplaceCase{"StoringKeepsTheLineLengthItHad", {"ab x"}, "x", "", "y", {"ab "}, 1, 1},
        ReplaceCase{"ReplacedTrailingSpacesAreTrimmedOnStoring",
                    {"ab x"},
                    "x",
                    "x   ",
                    "y",
                    {"ab x"},
                    1,
                    1}),
    [](const auto& info) { return std::string(info.param.name); });

using FindAndReplaceTest = EditorTest;

TEST_F(FindAndReplaceTest, SearchStartsAtTheCursorLineAndDoesNotWrap) {
  SetText({"x", "x", "x", "x"});
  GoToLine(3);
  Quick(FindKeys("x", "y") + "a");
  EXPECT_EQ(Lines(), (Lines_{"x", "x", "y", "y"}));
  EXPECT_EQ(e.text.Cursor().lineNo, 4);
  ExpectSound();
}

TEST_F(FindAndReplaceTest, AnsweringNoToStartChangesNothing) {
  SetText({"abc"});
  // The "n" stands where FindKeys has the Enter that starts the command, so neither text is asked
  // for.
  Quick(Ctrl('A'), 'n');
  EXPECT_EQ(Lines(), (Lines_{"abc"}));
  EXPECT_EQ(MessageRow(), HelpLineText);
  ExpectSound();
}

TEST_F(FindAndReplaceTest, EmptyFindTextIsAskedAgain) {
  SetText({"abc"});
  // The second argument starts the command and the third confirms an empty find text. Because that
  // is asked again, "a" is still taken as the find text and "b" as the replacement; had the empty
  // text been accepted, "a" would have become the replacement.
  Quick(Ctrl('A'), '\r', "\r\r", "a\r\r", "b\r\r", 'y');
  EXPECT_EQ(Lines(), (Lines_{"bbc"}));
  ExpectSound();
}

TEST_F(FindAndReplaceTest, TextBeforeTheCursorOnItsLineIsSearchedToo) {
  SetText({"ab ab"});
  // Column 5 is the last character of "ab ab", behind the start of both occurrences, and both must
  // still be offered.
  e.CursorColumn = 5;
  Quick(FindKeys("ab", "c") + "yy");
  EXPECT_EQ(Lines(), (Lines_{"c c"}));
  ExpectSound();
}

TEST_F(FindAndReplaceTest, QuestionShowsTheOccurrenceWithTheCursorOnIt) {
  std::vector<std::string> text = NumberedLines(30);
  text[19] = std::string(200, '.') + "abc";
  SetText(text);
  ShownWhenWaiting([&] { Quick(FindKeys("ABC", "d")); });
  EXPECT_EQ(MessageRow(1), "Replace (Y)es/(N)o/(A)ll/(Q)uit?");
  EXPECT_EQ(MessageRow(2),
            "Type in string to find, use backspace to delete character(s) and press enter.");
  EXPECT_EQ(e.text.Cursor().lineNo, 20);
  // Line 20 on the cursor row under the 13 lines before it, shown so that
  // the whole occurrence is on screen, the cursor on its first character.
  EXPECT_EQ(platform.RowTrimmed(2), "L7");
  EXPECT_EQ(platform.RowTrimmed(CursorRow), "L19");
  EXPECT_EQ(e.FirstShownColumn, 201 - 79 + 3);
  EXPECT_EQ(CursorRowText(), std::string(76, '.') + "abc");
  EXPECT_EQ(platform.CursorRow(), kCursorScreenRow);
  EXPECT_EQ(platform.CursorColumn(), 77);
}

TEST_F(FindAndReplaceTest, ReplacementPastTheLineLimitWarnsAndCutsTheLine) {
  // 250 characters. Replacing the one "b" by 11 characters would make 260, more than a line holds,
  // which must change the wording of the question.
  const std::string line = std::string(249, 'a') + "b";
  SetText({line});
  ShownWhenWaiting([&] { Quick(FindKeys("b", "0123456789x")); });
  EXPECT_EQ(MessageRow(1),
            "Replace (character(s) will be lost at end of string) (Y)es/(N)o/(A)ll/(Q)uit?");

  // The first run was left at its question, so the text is set again before the one that is
  // answered.
  SetText({line});
  Quick(FindKeys("b", "0123456789x") + "y");
  // What is kept is 249 + 4 = 253 characters; the last seven of the replacement are lost.
  EXPECT_EQ(Lines()[0], std::string(249, 'a') + "0123");
  ExpectSound();
}

TEST_F(FindAndReplaceTest, KeyDuringReplaceAllStopsAfterTheCurrentReplacement) {
  SetText({"a a a a a", "a"});
  platform.PushKeys(FindKeys("a", "b") + "a");
  platform.PushKey('z', 1);  // seen at the second test for a key
  platform.PushKey('k', 1);  // the answer to "Press any key", typed after it
  RunQuickCommand(e);
  EXPECT_EQ(Lines(), (Lines_{"b b a a a", "a"}));
  EXPECT_EQ(e.text.Cursor().lineNo, 1);
  EXPECT_EQ(MessageRow(1), "2 change(s) made if no error occured");
  ExpectSound();
}

TEST_F(FindAndReplaceTest, InterruptionIsShownAndWaitsForAKey) {
  SetText({"a a a"});
  platform.PushKeys(FindKeys("a", "b") + "a");
  platform.PushKey('z', 0);
  ShownWhenWaiting([&] { RunQuickCommand(e); });
  EXPECT_EQ(MessageRow(1), "User interrupt! Press any key to continue...");
}

TEST_F(FindAndReplaceTest, ReplaceAllAnnouncesTheInterruptKeyAndAsksNoMore) {
  SetText({"a", "a a"});
  // The single "a" has to serve for three occurrences on two lines, since no more answers are in
  // the script.
  Quick(FindKeys("a", "b") + "a");
  EXPECT_EQ(Lines(), (Lines_{"b", "b b"}));
  EXPECT_NE(platform.StreamText().find("Press any key to interrupt find(/replace) operation"),
            std::string::npos);
  ExpectSound();
}

TEST_F(FindAndReplaceTest, FailedCommitStopsTheRunAndTheScreenShowsTheLineAsHeld) {
  // One byte free: a line grown to two characters cannot be stored.
  SetTextLeavingFree({"a", "a"}, 1);
  Quick(FindKeys("a", "bb") + "y" + "k");  // k answers the commit's message
  EXPECT_EQ(Lines()[0], "a");
  EXPECT_EQ(e.text.Cursor().lineNo, 1);
  EXPECT_EQ(e.text.LineText(), "bb");
  EXPECT_EQ(CursorRowText(), "bb");
  EXPECT_EQ(MessageRow(1), "1 change(s) made if no error occured");
  ExpectSound();
}

}  // namespace
}  // namespace pt
