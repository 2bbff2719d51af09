#include "console/console.h"
#include "platform/scan_codes.h"
#include "support/program_fixture.h"

namespace pt {
namespace {

using PromptsTest = ProgramTest;

TEST_F(PromptsTest, AskChoiceTakesOnlyAllowedKeysAndEnterAsTheDefault) {
  struct Case {
    const char* allowed;
    std::string keys;
    Byte expected;
  } cases[] = {
      {"YyNn", "\r\x1bq n", 'N'},  // Enter, Esc and other keys are ignored
      {"YyNn", "y", 'Y'},         {"\rYyNn", "\r", 'Y'},  {"\rNnYy", "\r", 'N'},
      {"\rCcQq", "\r", 'C'},      {"YyNnAaQq", "a", 'A'},
  };
  for (const Case& c : cases) {
    platform.PushKeys(c.keys);
    EXPECT_EQ(AskChoice(p, Text(), Text(c.allowed)), c.expected) << c.allowed << " " << c.keys;
    EXPECT_EQ(platform.PendingKeys(), 0u);
  }
}

TEST_F(PromptsTest, AskChoiceIgnoresCursorKeysAndDoesNotEcho) {
  SelectMessageArea(p);
  platform.PushExtendedKey(scan::kDown);
  platform.PushKeys("N");
  EXPECT_EQ(AskChoice(p, Text("Quit (Y)es/(N)o?"), Text("YyNn")), 'N');
  EXPECT_EQ(Row(20), "Quit (Y)es/(N)o?");
}

// A name prompt takes a Unix path as typed; the other entries keep "/".
TEST_F(PromptsTest, ASlashAtANamePromptIsTakenAndShownAsABackslash) {
  SelectMessageArea(p);
  platform.PushKeys("/tmp/a b*\r\r");
  EXPECT_EQ(EnterNameLine(p, 79), "\\tmp\\a b");
  EXPECT_EQ(Row(20), "\\tmp\\a b");
  ClearArea(p);
  platform.PushKeys("1/2\r\r");
  EXPECT_EQ(EnterLine(p, 79, AllKeysSet()), "1/2");
  EXPECT_EQ(Row(20), "1/2");
}

// Names as Unix writes them: spaces inside kept, at the ends dropped; a
// leading "~" is the home directory, expanded once the answer is confirmed.
TEST_F(PromptsTest, ANamePromptTakesSpacesAndTheHomeDirectory) {
  struct Case {
    const char* home;  // "" for none
    std::string keys;
    std::optional<std::string> expected;  // nothing: left with Esc
    const char* shown;
  } cases[] = {
      {"", "  my list.adr \r\r", "my list.adr", "  my list.adr"},
      {"", "   \r\r", "", ""},
      {"C:\\HOME\\ANN", "~\r\r", "C:\\HOME\\ANN", "~"},
      {"C:\\HOME\\ANN", " ~/mail/a b.adr\r\r", "C:\\HOME\\ANN\\mail\\a b.adr", " ~\\mail\\a b.adr"},
      {"C:\\", "~/x\r\r", "C:\\x", "~\\x"},
      {"C:\\HOME\\ANN", "~ann/x\r\r", "~ann\\x", "~ann\\x"},
      {"C:\\HOME\\ANN", "a~/x\r\r", "a~\\x", "a~\\x"},
      {"", "~/x\r\r", "~\\x", "~\\x"},  // no home: taken as it stands
      {"C:\\HOME", "ab\x1b", std::nullopt, "ab"},
      {"C:\\HOME", "ab\r\x1b", std::nullopt, "ab"},  // at the confirmation
  };
  for (const Case& c : cases) {
    platform.SetHomeDirectory(c.home);
    ClearArea(p);
    SelectMessageArea(p);
    platform.PushKeys(c.keys);
    const std::optional<Text> entry = EnterNameLine(p, 79);
    EXPECT_EQ(entry.has_value(), c.expected.has_value()) << c.keys;
    if (entry && c.expected) {
      EXPECT_EQ(*entry, Text(*c.expected)) << c.keys;
    }
    EXPECT_EQ(p.console.nameEntryCancelled, !c.expected) << c.keys;
    EXPECT_EQ(Row(20), std::string(c.shown)) << c.keys;
    EXPECT_EQ(platform.PendingKeys(), 0u) << c.keys;
  }
}

// A name too long for a text once expanded is taken as typed, never cut.
TEST_F(PromptsTest, AHomeThatWouldNotFitIsNotExpanded) {
  platform.SetHomeDirectory("C:\\" + std::string(200, 'H'));
  EXPECT_EQ(ExpandHome(p, Text("~\\" + std::string(60, 'x'))), Text("~\\" + std::string(60, 'x')));
  EXPECT_EQ(ExpandHome(p, Text("~\\" + std::string(50, 'x'))).size(), 3 + 200 + 1 + 50);
}

TEST_F(PromptsTest, EnterLineStopsAtTheMaximumAndBackspaceFreesAPlace) {
  SelectMessageArea(p);
  platform.PushKeys("abcdX\bE\r\r");
  EXPECT_EQ(EnterLine(p, 4, FilenameKeysSet()), "abcE");
  EXPECT_EQ(Row(20), "abcE");
  EXPECT_EQ(Row(21), "Is this string correct [cr]|(Y)es/(N)o?");
}

TEST_F(PromptsTest, EnterLineTakesControlCharactersWithAllKeysButNotBelOrLf) {
  SelectMessageArea(p);
  platform.PushKeys("a\x01\x1b\x07\nb\ry");
  EXPECT_EQ(EnterLine(p, 79, AllKeysSet()),
            "a\x01\x1b"
            "b");
  EXPECT_EQ(Row(20),
            "a\x01\x1b"
            "b");
}

TEST_F(PromptsTest, EnterLineDropsKeysOutsideTheSet) {
  SelectMessageArea(p);
  platform.PushKeys("a *?/^b\r\r");
  EXPECT_EQ(EnterLine(p, 79, FilenameKeysSet()), "ab");
}

TEST_F(PromptsTest, BackspaceOnAnEmptyEntryChangesNothing) {
  SelectMessageArea(p);
  Write(p, ">");
  platform.PushKeys("\b\bz\r\r");
  EXPECT_EQ(EnterLine(p, 10, FilenameKeysSet()), "z");
  EXPECT_EQ(Row(20), ">z");
}

TEST_F(PromptsTest, AnsweringNoStartsAgainFromEmptyOnTheSameRow) {
  SelectMessageArea(p);
  Write(p, "Type it:\r\n");
  platform.PushKeys("wrong\rnright\r\r");
  EXPECT_EQ(EnterLine(p, 20, FilenameKeysSet()), "right");
  EXPECT_EQ(Row(20), "Type it:");
  EXPECT_EQ(Row(21), "right");
  EXPECT_EQ(Row(22), "Is this string correct [cr]|(Y)es/(N)o?");
}

TEST_F(PromptsTest, EmptyEntryCanBeConfirmed) {
  platform.PushKeys("\ry");
  EXPECT_EQ(EnterLine(p, 5, FilenameKeysSet()), "");
}

TEST_F(PromptsTest, UpperCaseChangesOnlyLettersAToZ) {
  EXPECT_EQ(UpperCase(Text("abc xyz 09!\x81\xe4")), "ABC XYZ 09!\x81\xe4");
}

TEST_F(PromptsTest, KeySetsHoldTheirCharactersInOrder) {
  const Text& f = FilenameKeysSet();
  ASSERT_EQ(f.size(), 81);
  EXPECT_EQ(f[0], 8);
  EXPECT_EQ(f[1], 13);
  EXPECT_EQ(f.Sub(64, 17), "!@#$%&-_(){}`':\\.");
  for (Byte c : {' ', '*', '?', '/', '^'}) EXPECT_FALSE(f.Contains(c));
  const Text& all = AllKeysSet();
  ASSERT_EQ(all.size(), 255);
  EXPECT_EQ(all[0], 1);
  EXPECT_EQ(all[254], 255);
}

}  // namespace
}  // namespace pt
