/*
 * Feeds a KeyParser the bytes a terminal sends and compares the keys it gives with those of a PC
 * keyboard: one number for an ordinary key, a 0 and then a second number for an extended one. The
 * table cases go through Parse, which feeds a whole string at time 0 and settles once, much later.
 * The timing tests call Feed and Settle themselves with invented millisecond times, so nothing
 * sleeps. Feed takes bytes with their arrival time, Settle decides input left open once its wait
 * is over, and KeysOf empties the queue of finished keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/host/key_parser.h"
#include "platform/scan_codes.h"

namespace pt {
namespace {

// Taking a key removes it, so a second call gives just the keys finished since the first; the test
// that reads in pieces relies on this.
std::vector<int> KeysOf(KeyParser& parser) {
  std::vector<int> keys;
  while (parser.HasKey()) keys.push_back(parser.TakeKey());
  return keys;
}

// Feeds all bytes at once at time 0, then lets a second pass.
std::vector<int> Parse(const std::string& bytes) {
  KeyParser parser;
  // The length is passed along, so a zero byte is fed like any other, as the ctrl-@ case needs.
  parser.Feed(reinterpret_cast<const Byte*>(bytes.data()), bytes.size(), 0);
  // Input still open after the last byte is decided here: a lone Esc becomes 27, an unfinished
  // character or string is dropped.
  parser.Settle(1000);
  return KeysOf(parser);
}

struct Case {
  const char* what;
  // A std::string and not a char pointer, because the bytes may include a zero.
  std::string bytes;
  // A flat list in which an extended key takes two places: {0, scan::kUp} is one key, and so is
  // {0, 0}.
  std::vector<int> keys;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class KeyBytes : public testing::TestWithParam<Case> {};

TEST_P(KeyBytes, BecomeThePcKeyboardsBytes) {
  EXPECT_EQ(Parse(GetParam().bytes), GetParam().keys) << GetParam().what;
}

// Being a string object, it can be joined to literals with +, and a hex digit at the start of the
// next literal cannot run into the escape.
const std::string E = "\x1b";

// The characters of codes 1 to 31 pasted as UTF-8 are characters with a scan
// of their own; the bytes 1 to 31 a terminal sends for the control keys
// stay those keys (Esc last, alone).
Case ControlCharactersCase() {
  // In the order of the codes, starting at 1, so code 1 is at index 0 and code 31 at index 30.
  static const char* const kGlyphs[] = {"☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂",
                                        "♀", "♪", "♫", "☼", "►", "◄", "↕", "‼", "¶", "§", "▬",
                                        "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼"};
  Case c{"the characters of codes 1 to 31, then the control bytes", "", {}};
  for (int code = 1; code <= 31; ++code) {
    c.bytes += kGlyphs[code - 1];
    c.keys.insert(c.keys.end(), {0, scan::Character(static_cast<Byte>(code))});
  }
  for (int code = 1; code <= 31; ++code) {
    // An Esc with bytes after it could be read as the start of a sequence, so 27 is added at the
    // very end, where the settle in Parse makes it the Esc key.
    if (code == 27) continue;
    c.bytes += static_cast<char>(code);
    c.keys.push_back(code);
  }
  c.bytes += E;
  c.keys.push_back(27);
  return c;
}

// In the xterm forms the number after the semicolon is the modifier: 2 is shift, 3 alt and 5 ctrl,
// so Esc [1;5C gives 0, kCtrlRight. An x at the end of a case shows that the parser has left the
// sequence or string and takes plain text again. Test names may not hold blanks, so cases are
// named by position, case0 onwards, and a case put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyBytes,
    testing::Values(
        Case{"letters and controls",
             "aZ\x05\x18\x03\x13\x11\x1a\x19",
             {'a', 'Z', 5, 24, 3, 19, 17, 26, 25}},
        Case{"enter", "\r", {13}}, Case{"backspace as DEL and as BS", "\x7f\x08", {8, 8}},
        Case{"ctrl-@ is an extended key", std::string(1, '\0'), {0, 3}},
        Case{"cursor keys",
             E + "[A" + E + "[B" + E + "[D" + E + "[C",
             {0, scan::kUp, 0, scan::kDown, 0, scan::kLeft, 0, scan::kRight}},
        Case{
            "cursor keys in application mode", E + "OA" + E + "OD", {0, scan::kUp, 0, scan::kLeft}},
        Case{"home and end, three forms",
             E + "[H" + E + "OF" + E + "[1~" + E + "[4~" + E + "[7~",
             {0, scan::kHome, 0, scan::kEnd, 0, scan::kHome, 0, scan::kEnd, 0, scan::kHome}},
        Case{"insert delete page up page down",
             E + "[2~" + E + "[3~" + E + "[5~" + E + "[6~",
             {0, scan::kInsert, 0, scan::kDelete, 0, scan::kPageUp, 0, scan::kPageDown}},
        Case{"F1-F4 as SS3",
             E + "OP" + E + "OQ" + E + "OR" + E + "OS",
             {0, scan::F(1), 0, scan::F(2), 0, scan::F(3), 0, scan::F(4)}},
        Case{"F5-F12 as tilde forms",
             E + "[15~" + E + "[17~" + E + "[21~" + E + "[23~" + E + "[24~",
             {0, scan::F(5), 0, scan::F(6), 0, scan::F(10), 0, scan::F(11), 0, scan::F(12)}},
        Case{"F1 and F5 on the Linux console",
             E + "[[A" + E + "[[E",
             {0, scan::F(1), 0, scan::F(5)}},
        Case{"xterm modifiers",
             E + "[1;5C" + E + "[1;3A" + E + "[1;2P" + E + "[3;5~" + E + "[24;2~",
             {0, scan::kCtrlRight, 0, scan::kAltUp, 0, scan::ShiftF(1), 0, scan::kCtrlDelete, 0,
              scan::ShiftF(12)}},
        Case{"ctrl with home, end, left and right, as the editor takes them",
             E + "[1;5H" + E + "[1;5F" + E + "[1;5D" + E + "[1;5C",
             {0, scan::kCtrlHome, 0, scan::kCtrlEnd, 0, scan::kCtrlLeft, 0, scan::kCtrlRight}},
        Case{"shift alone keeps the plain cursor code", E + "[1;2B", {0, scan::kDown}},
        Case{"alt as an Esc before a sequence", E + E + "[A", {0, scan::kAltUp}},
        Case{"rxvt modifier finals",
             E + "[5^" + E + "[2$",
             {0, scan::kCtrlPageUp, 0, scan::kInsert}},
        Case{"back tab", E + "[Z", {0, scan::kBackTab}},
        Case{"unknown sequences are one key 0 0",
             E + "[?1;2c" + E + "[99~" + E + "OZ" + "x",
             {0, 0, 0, 0, 0, 0, 'x'}},
        Case{"a sequence broken off by a control byte", E + "[1\x05", {0, 0, 5}},
        Case{"terminal strings ended by BEL or ST are no keys",
             E + "]0;a window title\a" + E + "]11;rgb:0000/0000/0000" + E + "\\" + E + "P1$r0;1m" +
                 E + "\\" + E + "_app" + E + "\\" + "x",
             {'x'}},
        Case{"a string broken off by a new sequence", E + "]0;ab" + E + "[A", {0, scan::kUp}},
        Case{"a string unfinished after the wait leaves nothing", "a" + E + "]0;title", {'a'}},
        Case{"an overlong control sequence is one key 0 0",
             E + "[" + std::string(40, '1') + ";2" + std::string(30, ';') + "m" + "x",
             {0, 0, 'x'}},
        Case{"keypad in application mode", E + "OM" + E + "Oq" + E + "Ok", {13, '1', '+'}},
        Case{"Esc and a letter", E + "x", {27, 'x'}}, Case{"a lone Esc after the wait", E, {27}},
        Case{"two lone Escs", E + E, {27, 27}},
        Case{"UTF-8 with a code page 437 byte",
             "\xc3\xa9\xe2\x95\x94\xc2\xa0\xe2\x98\xba",
             {0x82, 0xC9, 255, 0, scan::Character(1)}},
        Case{"a ▲ and a ▼ are characters, not Ctrl-^ and Ctrl-_",
             "\xe2\x96\xb2\xe2\x96\xbc\x1e\x1f",
             {0, scan::kCharacter30, 0, scan::kCharacter31, 30, 31}},
        ControlCharactersCase(),
        Case{"UTF-8 the code page lacks is dropped",
             "a\xe2\x82\xac"
             "b\xf0\x9f\x98\x80"
             "c",
             {'a', 'b', 'c'}},
        Case{"invalid UTF-8 is dropped", "a\xff\x80\xc3(b", {'a', '(', 'b'}},
        Case{"unfinished UTF-8 is dropped after the wait", "a\xe2\x95", {'a'}}),
    [](const testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST(KeyParserTiming, AnEscIsTheEscKeyOnlyWhenNothingFollowsSoon) {
  KeyParser parser;
  const Byte esc = 27;
  parser.Feed(&esc, 1, 100);
  // Only 10 ms after the Esc, the parser must still hold it back, since the rest of a sequence may
  // follow.
  parser.Settle(110);
  EXPECT_FALSE(parser.HasKey());
  // A positive result is the time left until a Settle can decide something; -1, as below, means
  // that nothing is pending.
  EXPECT_GT(parser.MsUntilSettle(110), 0);
  // The limit is inclusive: exactly kLoneEscapeMs after the Esc arrived is late enough.
  parser.Settle(100 + KeyParser::kLoneEscapeMs);
  EXPECT_EQ(KeysOf(parser), (std::vector<int>{27}));
  EXPECT_EQ(parser.MsUntilSettle(200), -1);
}

TEST(KeyParserTiming, ASequenceSplitAcrossReadsIsStillOneKey) {
  KeyParser parser;
  const std::string first = "\x1b[", second = "1;5D";
  parser.Feed(reinterpret_cast<const Byte*>(first.data()), first.size(), 0);
  parser.Settle(20);
  EXPECT_FALSE(parser.HasKey());
  // The final D completes the key, so it is there without another Settle.
  parser.Feed(reinterpret_cast<const Byte*>(second.data()), second.size(), 60);
  EXPECT_EQ(KeysOf(parser), (std::vector<int>{0, scan::kCtrlLeft}));
}

// A terminal's answer may come in many reads and be longer than any key.
TEST(KeyParserTiming, LongStringsAndSequencesAcrossReadsLeakNothing) {
  struct {
    std::string bytes;
    std::vector<int> keys;
  } cases[] = {
      {"\x1b]52;c;" + std::string(3000, 'A') + "\x1b\\z", {'z'}},
      {"\x1b[" + std::string(500, '9') + "~z", {0, 0, 'z'}},
  };
  for (const auto& c : cases) {
    KeyParser parser;
    int64_t now = 0;
    std::vector<int> keys;
    // Seven bytes every 5 ms: the first case has 3010 bytes, so it takes 430 reads over more than
    // two seconds, and the parser has to keep its state through them.
    for (size_t at = 0; at < c.bytes.size(); at += 7, now += 5) {
      const std::string piece = c.bytes.substr(at, 7);
      parser.Feed(reinterpret_cast<const Byte*>(piece.data()), piece.size(), now);
      // Settling between two reads must not end a sequence whose next piece is still on its way.
      parser.Settle(now + 4);
      for (int key : KeysOf(parser)) keys.push_back(key);
    }
    // Anything still held after the last piece would come out here and spoil the comparison.
    parser.Settle(now + 1000);
    for (int key : KeysOf(parser)) keys.push_back(key);
    EXPECT_EQ(keys, c.keys) << c.bytes.substr(0, 12);
  }
}

TEST(KeyParserTiming, AStringWhoseEndNeverComesStopsSwallowingAfterTheWait) {
  KeyParser parser;
  const std::string start = "\x1b]0;tit", later = "x";
  parser.Feed(reinterpret_cast<const Byte*>(start.data()), start.size(), 0);
  // The string began at time 0, so the argument is also its age: one millisecond short of the
  // limit it is still pending, at the limit it is given up without a key.
  parser.Settle(KeyParser::kUnfinishedMs - 1);
  EXPECT_GT(parser.MsUntilSettle(KeyParser::kUnfinishedMs - 1), 0);
  parser.Settle(KeyParser::kUnfinishedMs);
  EXPECT_EQ(parser.MsUntilSettle(KeyParser::kUnfinishedMs), -1);
  parser.Feed(reinterpret_cast<const Byte*>(later.data()), later.size(), 300);
  EXPECT_EQ(KeysOf(parser), (std::vector<int>{'x'}));
}

TEST(KeyParserTiming, AnUnfinishedSequenceNeverLeaksItsLetters) {
  KeyParser parser;
  const std::string bytes = "\x1b[1;";
  parser.Feed(reinterpret_cast<const Byte*>(bytes.data()), bytes.size(), 0);
  parser.Settle(KeyParser::kUnfinishedMs + 1);
  // Unlike an unfinished string, which leaves nothing, an unfinished control sequence becomes the
  // unknown key 0 0; its 1 and semicolon do not appear as typed characters.
  EXPECT_EQ(KeysOf(parser), (std::vector<int>{0, 0}));
}

}  // namespace
}  // namespace pt
