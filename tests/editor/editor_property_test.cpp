// Random key streams through the editor; after every key the text, the
// editor state and the screen must agree.
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "editor_fixture.h"
#include "platform/scan_codes.h"

namespace pt {
namespace {

// A small generator of our own, so a seed gives the same stream everywhere.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  // The state advances by a fixed step and the shifts and multiplications only scramble a copy of
  // it. Unsigned 64-bit arithmetic wraps by definition, so no result depends on the compiler or
  // platform.
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1. n must be at least 1, since 0 would divide by zero.
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }
  bool OneIn(int n) { return Below(n) == 0; }

 private:
  uint64_t state_;
};

// The length runs from 0 to maxLength inclusive, so empty lines occur, as do lines that begin or
// end with spaces.
std::string RandomLine(Random& r, int maxLength) {
  std::string line(r.Below(maxLength + 1), ' ');
  for (char& c : line) c = static_cast<char>(r.OneIn(4) ? ' ' : 'a' + r.Below(26));
  return line;
}

// The text a stream starts from: empty, a few lines, long lines, or a
// nearly full buffer; some with block markers set.
void LoadStartingText(EditorSession& e, Random& r) {
  std::vector<std::string> lines;
  switch (r.Below(4)) {
    // One empty line is the smallest text: its CR LF takes bytes 1 and 2, which puts End() at 3.
    case 0: lines.push_back(""); break;
    case 1:
      for (int i = r.Below(40) + 1; i > 0; --i) lines.push_back(RandomLine(r, 80));
      break;
    case 2:
      for (int i = r.Below(20) + 1; i > 0; --i)
        lines.push_back(r.OneIn(2) ? std::string(MaxLineLength, 'L')
                                   : RandomLine(r, MaxLineLength));
      break;
    case 3: {
      // Random lines, then filler lines up to a few hundred free bytes.
      int remaining = BufferLimit - 1 - r.Below(300);  // bytes of the text
      // Stopping while two full lines still fit means a random line can't overshoot the target;
      // the filler loop below then lands on it exactly.
      while (remaining > 2 * (MaxLineLength + 2)) {
        lines.push_back(RandomLine(r, r.OneIn(10) ? MaxLineLength : 60));
        remaining -= static_cast<int>(lines.back().size()) + 2;
      }
      while (remaining >= 2) {
        int n = std::min(remaining - 2, MaxLineLength);
        // A single leftover byte could not hold a line end. With 256 bytes remaining and a limit
        // of 253, n drops to 252; that line takes 254 bytes and the last 2 become an empty line.
        if (remaining - (n + 2) == 1) --n;
        lines.push_back(std::string(n, 'z'));
        remaining -= n + 2;
      }
      break;
    }
  }
  SetTextLines(e, lines);
  std::vector<uint16_t> starts;
  // NextLine leaves the offset where it is on the last line, which ends the walk.
  for (uint16_t at = 1;;) {
    starts.push_back(at);
    const uint16_t before = at;
    e.text.NextLine(at);
    if (at == before) break;
  }
  // The indices count from 0 and line numbers from 1. Swapping keeps the begin marker at or before
  // the end marker; both may fall on the same line.
  if (r.OneIn(2)) {
    int a = r.Below(static_cast<int>(starts.size())), b = r.Below(static_cast<int>(starts.size()));
    if (a > b) std::swap(a, b);
    e.text.SetBlockBegin({starts[a], static_cast<uint16_t>(a + 1)});
    e.text.SetBlockEnd({starts[b], static_cast<uint16_t>(b + 1)});
    // A start of 0 means the marker is not set, whatever line number it still carries.
    if (r.OneIn(3)) e.text.SetBlockEnd({0, e.text.BlockEnd().lineNo});  // one marker only
    // SetTextLines drew the status before the markers existed, and the status row shows the
    // block's line numbers.
    ShowStatus(e);
  }
}

// count is a minimum: keys are added in whole groups, so the last group may run past it. Out of
// 100 draws about 30 type text, 38 give a control code, 6 a scan code, 6 a ^P script, 8 a high
// character and 12 a burst of edits.
std::string RandomKeys(Random& r, size_t count) {
  using namespace scan;
  static const Byte kScanCodes[] = {kUp,     kDown,     kLeft,   kRight,  kHome, kEnd,
                                    kPageUp, kPageDown, kInsert, kDelete, F(1),  F(10)};
  std::string keys;
  while (keys.size() < count) {
    const int kind = r.Below(100);
    if (kind < 30) {
      // One run in twelve may reach 300 characters, more than a line can hold, so the line length
      // limit is met too.
      const int n = r.OneIn(12) ? r.Below(300) + 1 : r.Below(8) + 1;
      for (int i = 0; i < n; ++i) keys += static_cast<char>(32 + r.Below(95));
    } else if (kind < 68) {
      // This range includes ^K and ^Q, which take their second key from whatever group comes next.
      const int code = r.Below(31) + 1;
      keys += static_cast<char>(code);
      // The answer is nearly always no, because a confirmed exit ends the stream and leaves its
      // remaining keys untried.
      if (code == kEsc) keys += r.OneIn(40) ? 'y' : 'n';
    } else if (kind < 74) {
      // An extended key is two bytes, a zero and then its scan code.
      keys += '\0';
      keys += static_cast<char>(kScanCodes[r.Below(sizeof kScanCodes)]);
    } else if (kind < 80) {
      // The whole stream is queued before the editor runs, so answers to ^P must follow it here;
      // the optional parts vary the path through its questions.
      AppendKeys(keys, Ctrl('P'));
      if (r.OneIn(4)) {
        keys += "\r12345678";
      } else {
        keys += 'n';
      }
      if (r.OneIn(3)) keys += std::to_string(r.Below(400)) + "\r\r";
      keys += std::to_string(r.Below(256)) + "\r" + (r.OneIn(2) ? "\r" : "y");
    } else if (kind < 88) {
      keys += static_cast<char>(128 + r.Below(128));
    } else {
      static const Byte kEdits[] = {kCr,       kBs,       Ctrl('G'), Ctrl('X'),
                                    Ctrl('E'), Ctrl('Z'), Ctrl('W'), Ctrl('B')};
      // Line ends, backspaces, deletions and cursor moves in close succession split and join lines
      // around the same spot.
      for (int i = r.Below(10) + 1; i > 0; --i) AppendKeys(keys, kEdits[r.Below(sizeof kEdits)]);
    }
  }
  return keys;
}

// Text fills at most 79 columns and column 80 stays blank, so the result compares directly with a
// full screen row.
std::string Padded(std::string_view s) {
  std::string row(s.substr(0, 79));
  row.resize(80, ' ');
  return row;
}

std::string StatusLine(const EditorState& e) {
  std::string s = "CURSOR AT LINE" + PaddedNumber(e.text.Cursor().lineNo, 6).str() + " COLUMN" +
                  PaddedNumber(e.CursorColumn, 4).str() + " EDITOR IN " +
                  (e.InsertMode ? "INS" : "OVR") + " MODE" +
                  PaddedNumber(BufferLimit - e.text.End(), 6).str() + " BYTES FREE ";
  // The range appears only when both markers are set. Its width is 5 + 1 + 5, so the 11 blanks
  // otherwise keep the row at 80 columns.
  if (e.text.BlockBegin().start != 0 && e.text.BlockEnd().start != 0)
    s += PaddedNumber(e.text.BlockBegin().lineNo, 5).str() + "-" +
         PaddedNumber(e.text.BlockEnd().lineNo, 5).str();
  else
    s += std::string(11, ' ');
  return s + " ";
}

// What the checks remember from one key to the next.
struct Watch {
  // RunStream sets this when it sees the refusal message; Violation clears it once the cursor is
  // on another line or LineText counts as changed.
  bool staleLine = false;  // a refused commit left LineText unstored
  uint16_t lineStart = 1;
};

// The first broken rule, or an empty text.
std::string Violation(const EditorSession& e, const HeadlessPlatform& platform, Watch& watch) {
  // The order matters: bounds and end marker come first, then the line structure, then the cursor
  // and markers, and the screen last. Later checks index the text and starts relying on what
  // earlier ones established.
  const EditText& b = e.text;
  std::ostringstream out;
  if (b[0] != 10) return "the sentinel at 0 is gone";
  if (e.text.End() < 3 || e.text.End() > BufferLimit) return "TextEnd out of bounds";
  if (b[e.text.End()] != 26) return "no end marker at TextEnd";
  if (b[e.text.End() - 2] != 13 || b[e.text.End() - 1] != 10) return "the last line is not ended";
  std::vector<uint16_t> starts;
  // Rebuilds the line starts from the raw bytes, independently of the editor's own counts. A line
  // "ab" at 1 has its CR at 3 and LF at 4, so the next line starts at 5.
  for (int at = 1; at < e.text.End();) {
    starts.push_back(static_cast<uint16_t>(at));
    int end = at;
    while (b[end] != 13) {
      const Byte c = b[end];
      if (c == 0 || c == 7 || c == 8 || c == 10) {
        out << "code " << int(c) << " inside line " << starts.size();
        return out.str();
      }
      if (++end >= e.text.End()) return "a line runs into the end marker";
    }
    if (b[end + 1] != 10) return "a carriage return without its line feed";
    if (end - at > MaxLineLength) {
      out << "line " << starts.size() << " holds " << end - at << " characters";
      return out.str();
    }
    at = end + 2;
  }
  if (starts.size() != b.LineCount()) {
    out << "the text counts " << b.LineCount() << " lines of " << starts.size();
    return out.str();
  }
  // Gives the line number from 1, or 0 when the offset is not the start of a line.
  auto lineNumberOf = [&](uint16_t start) -> int {
    for (size_t i = 0; i < starts.size(); ++i)
      if (starts[i] == start) return static_cast<int>(i) + 1;
    return 0;
  };
  const int cursorLine = lineNumberOf(e.text.Cursor().start);
  if (cursorLine == 0) return "CurLineStart is not a line start";
  if (cursorLine != e.text.Cursor().lineNo) {
    out << "CurLineNo " << e.text.Cursor().lineNo << " but the cursor is on line " << cursorLine;
    return out.str();
  }
  if (e.text.Top() != starts[std::max(1, cursorLine - 13) - 1])
    return "TopLineStart is not 13 lines above the cursor line";
  struct Marker {
    const char* name;
    uint16_t start, number;
  };
  for (const Marker& m :
       {Marker{"BlockBegin", e.text.BlockBegin().start, e.text.BlockBegin().lineNo},
        Marker{"BlockEnd", e.text.BlockEnd().start, e.text.BlockEnd().lineNo}}) {
    if (m.start == 0) continue;
    const int n = lineNumberOf(m.start);
    if (n == 0) return std::string(m.name) + " is not on a line start";
    if (n != m.number) {
      out << m.name << " is on line " << n << " but numbered " << m.number;
      return out.str();
    }
  }
  if (e.text.BlockBegin().start != 0 && e.text.BlockEnd().start != 0 &&
      e.text.BlockBegin().start > e.text.BlockEnd().start)
    return "BlockBegin after BlockEnd";

  const Text stored = e.text.LineAt(e.text.Cursor().start);
  // The excuse for a stale line must lapse before the comparison below, or it would also cover
  // differences on a line reached later.
  if (e.text.Cursor().start != watch.lineStart || e.text.LineChanged()) watch.staleLine = false;
  watch.lineStart = e.text.Cursor().start;
  if (!e.text.LineChanged() && !(e.text.LineText() == stored) && !watch.staleLine)
    return "LineText differs from the stored line while LineChanged is false";
  if (e.text.LineText().size() > MaxLineLength) return "LineText longer than 253";
  if (e.text.LineText().Contains(13) || e.text.LineText().Contains(10))
    return "a line end left in LineText";
  // The cursor may stand one position past the last character, where typing appends.
  if (e.CursorColumn < 1 || e.CursorColumn > e.text.LineText().size() + 1)
    return "CursorColumn off the line";
  // Column 100 in a line shown from column 30 is screen column 71.
  const int screenColumn = e.CursorColumn - e.FirstShownColumn + 1;
  if (e.FirstShownColumn < 1 || screenColumn < 1 || screenColumn > 79)
    return "the cursor column is not on the screen";

  // Rows 2-15: the lines from TopLineStart to the cursor line, ending on the
  // cursor row; nothing above them.
  const int shown = cursorLine - std::max(1, cursorLine - 13) + 1;
  for (int row = 1; row <= 14; ++row) {
    const int line = cursorLine - (14 - row);
    std::string want(80, ' ');
    // The cursor row shows LineText, which may hold edits not yet stored, scrolled sideways; the
    // other rows show stored lines from their first column. The min keeps substr from throwing
    // when the line is shorter than the scroll offset.
    if (row == 14)
      want = Padded(e.text.LineText().view().substr(
          std::min<int>(e.FirstShownColumn - 1, e.text.LineText().size())));
    else if (row > 14 - shown)
      want = Padded(e.text.LineAt(starts[line - 1]).view());
    if (platform.Row(row + 1) != want) {
      out << "screen row " << row + 1 << " shows \"" << platform.RowTrimmed(row + 1)
          << "\" instead of \"" << want.substr(0, want.find_last_not_of(' ') + 1) << "\"";
      return out.str();
    }
  }
  if (e.program.console.current != Area::Edit) return "the edit area is not current";
  if (platform.CursorRow() != 15 || platform.CursorColumn() != screenColumn) {
    out << "the cursor is at column " << platform.CursorColumn() << ", row " << platform.CursorRow()
        << " instead of column " << screenColumn << ", row 15";
    return out.str();
  }
  if (platform.Row(18) != StatusLine(e))
    return "status line \"" + platform.RowTrimmed(18) + "\" instead of \"" + StatusLine(e) + "\"";
  return "";
}

std::string Hex(std::string_view keys) {
  std::string s;
  char buffer[4];
  for (char c : keys) {
    // Without the cast a negative char would be widened with its sign and print as ffffffe9
    // instead of e9.
    std::snprintf(buffer, sizeof buffer, "%02x", static_cast<Byte>(c));
    s += buffer;
  }
  return s;
}

// Runs one stream; returns a report of the first failure, or an empty text.
std::string RunStream(uint64_t seed, size_t keyCount, size_t& keysUsed) {
  HeadlessPlatform platform;
  auto program = std::make_unique<Program>(platform);
  Program& p = *program;
  EditorMemory memory;
  const auto session = std::make_unique<EditorSession>(p, memory);
  EditorSession& e = *session;
  // One generator supplies first the text and then the keys, so adding or reordering a draw in
  // either changes what every seed replays.
  Random random(seed);
  OpenEditor(e);
  LoadStartingText(e, random);
  const std::string keys = RandomKeys(random, keyCount);
  platform.PushKeys(keys);
  Watch watch;
  watch.lineStart = e.text.Cursor().start;
  int keyNumber = 0;
  try {
    for (;;) {
      // Cleared before each key so that the search for the refusal message below finds only what
      // this key produced.
      platform.ClearStreamText();
      const Key read = ReadEditorKey(e);
      const Byte key = read.code;
      ++keyNumber;
      if (HandleEditorKey(e, read)) break;
      if (std::getenv("PT_EDITOR_TRACE"))
        std::printf("key %d: line %d, column %d, shown from %d, LineText %d chars%s%s\n", key,
                    e.text.Cursor().lineNo, e.CursorColumn, e.FirstShownColumn,
                    e.text.LineText().size(), e.InsertMode ? "" : ", overwrite",
                    e.text.LineChanged() ? ", changed" : "");
      if (platform.StreamText().find("STRING TOO BIG TO FIT IN EDIT BUFFER") != std::string::npos)
        watch.staleLine = true;
      const std::string broken = Violation(e, platform, watch);
      if (!broken.empty()) {
        // Includes the keys a command read for itself, whereas keyNumber counts only those read by
        // this loop.
        const size_t used = keys.size() - platform.PendingKeys();
        std::ostringstream out;
        out << "seed " << seed << ", after key " << keyNumber << " (code " << int(key)
            << "): " << broken
            << "\nkeys used (hex): " << Hex(std::string_view(keys).substr(0, used))
            << "\nreplay with PT_EDITOR_SEED=" << seed;
        return out.str();
      }
    }
  } catch (const KeyScriptEnded&) {
  } catch (const ExitRequest& exit) {
    // A request to end the program is a failure, unlike running out of keys, which is how a stream
    // normally finishes, even in the middle of a command.
    return "seed " + std::to_string(seed) + ": the program ended with code " +
           std::to_string(exit.code);
  }
  keysUsed += keys.size() - platform.PendingKeys();
  return "";
}

TEST(EditorPropertyTest, RandomKeyStreamsKeepTextStateAndScreenInAgreement) {
  size_t keysUsed = 0;
  if (const char* replay = std::getenv("PT_EDITOR_SEED")) {
    // The key count must match the one in the loop below, or the replay could end before the
    // failing key.
    const std::string failure = RunStream(std::strtoull(replay, nullptr, 10), 400, keysUsed);
    EXPECT_EQ(failure, "");
    return;
  }
  // PT_EDITOR_STREAMS runs more streams for a longer search.
  const char* more = std::getenv("PT_EDITOR_STREAMS");
  const uint64_t streams = more ? std::strtoull(more, nullptr, 10) : 40;
  for (uint64_t seed = 1; seed <= streams; ++seed) {
    const std::string failure = RunStream(seed, 400, keysUsed);
    ASSERT_EQ(failure, "");
  }
  // Shows how much was really exercised, since a stream can end early when the editor is left.
  std::printf("%zu keys driven\n", keysUsed);
}

}  // namespace
}  // namespace pt
