// A terminal of 24 rows: the same keys in it and in one of 25 rows, and the
// short one shows 24 of the long one's rows, the last 24 exactly while the
// cursor is on the last row, with the cursor where it belongs.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/tmux_support.h"
#include "support/run_binary.h"

namespace pt {
namespace {

namespace fs = std::filesystem;

struct Step {
  const char* keys;
  const char* shows;         // what the screen shows once the keys are taken
  bool programShown = true;  // false while a child has the terminal
};

class ShortAndLongTerminal {
 public:
  ShortAndLongTerminal() {
    for (int i = 0; i < 2; ++i) {
      char pattern[] = "/tmp/pt_short_XXXXXX";
      directories_[i] = mkdtemp(pattern);
      std::ofstream(directories_[i] / "LIST.ADR") << "one\r\ntwo\r\n";
    }
    const std::string command = "env SHELL=/bin/sh PS1=SH% " + ProgramPath() + " /MENU";
    long_ = std::make_unique<TmuxSession>(command, directories_[0].string(), 25);
    short_ = std::make_unique<TmuxSession>(command, directories_[1].string(), 24);
  }
  ~ShortAndLongTerminal() {
    long_.reset();
    short_.reset();
    for (const fs::path& directory : directories_) fs::remove_all(directory);
  }

  // Both take the keys; true once both show the text.
  bool Take(const Step& step) {
    long_->SendBytes(step.keys);
    short_->SendBytes(step.keys);
    return long_->WaitFor(step.shows) && short_->WaitFor(step.shows);
  }
  // The 24 rows the short terminal should show, and its cursor.
  std::string Expected() {
    const int cursorRow = std::stoi(long_->Query("#{cursor_y}"));
    const int top = cursorRow == 24 ? 1 : 0;
    const std::vector<std::string> rows = long_->Rows();
    std::string expected;
    for (int row = top; row < top + 24; ++row) expected += rows[static_cast<size_t>(row)] + "\n";
    return expected + Trimmed(long_->Query("#{cursor_x}")) + "," + std::to_string(cursorRow - top);
  }
  std::string Shown() {
    std::string shown;
    for (const std::string& row : short_->Rows(24)) shown += row + "\n";
    return shown + Trimmed(short_->Query("#{cursor_x},#{cursor_y}"));
  }
  bool SameRows() {
    return Eventually([&] { return Shown() == Expected(); }, std::chrono::seconds(2));
  }
  int LongCursorRow() { return std::stoi(long_->Query("#{cursor_y}")) + 1; }

 private:
  static std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  fs::path directories_[2];
  std::unique_ptr<TmuxSession> long_, short_;
};

void ExpectPathShownAlike(const std::vector<Step>& steps, bool reachesLastRow) {
  ShortAndLongTerminal terminals;
  bool lastRowSeen = false;
  for (const Step& step : steps) {
    ASSERT_TRUE(terminals.Take(step)) << step.keys << "\n" << terminals.Shown();
    if (!step.programShown) continue;
    EXPECT_TRUE(terminals.SameRows()) << "after " << step.keys << ":\n"
                                      << terminals.Shown() << "\n--- expected:\n"
                                      << terminals.Expected();
    lastRowSeen = lastRowSeen || terminals.LongCursorRow() == 25;
  }
  EXPECT_EQ(lastRowSeen, reachesLastRow);
}

TEST(ShortTerminalTmuxTest, TheMenuAndEachOptionsDialogShowTheirRows) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ExpectPathShownAlike({{"", "MAIN MENU"},
                        {"U", "ALL FILES UNPACKED"},
                        {"x", "MAIN MENU"},
                        {"D", "Convert a dBase file now (Y)es/(N)o?"},
                        {"N", "MAIN MENU"},
                        {"S", "Sort address files now (Y)es/(N)o?"},
                        {"N", "MAIN MENU"},
                        {"Q", "Are you sure you want to quit (Y)es/(N)o?"},
                        {"N", "MAIN MENU"},
                        {"C", "Convert an ASCII list now (Y)es/(N)o?"},
                        {"Y", "For ASCII $M$ file..."},
                        {"LIST.TXT\r", "Is this string correct"},
                        {"N", "For ASCII $M$ file..."}},
                       false);
}

TEST(ShortTerminalTmuxTest, TheEditorsRowsFollowTheCursorToTheLastRowAndBack) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ExpectPathShownAlike({{"E", "EDITOR IN INS MODE"},
                        // Typing on the last text row, and the status line that follows it.
                        {"first\rsecond line", "CURSOR AT LINE     2 COLUMN  12"},
                        {"\x15", "ESC-quit"},  // ^U: the help fills the message area
                        {" ", "CURSOR AT LINE     2 COLUMN  13"},
                        // ^Q^G's rows run down to the last row with the report.
                        {"\x11\x07", "Confirm \"generating\" mailers"},
                        {"Y", "For .TEM file..."},
                        {"NONE.TEM\r", "Is this string correct"},
                        {"Y", "For .ADR file..."},
                        {"LIST.ADR\rY", "For output file..."},
                        {"OUT.PRN\rY", "Press any key to continue..."},
                        {"k", "Press ^U for editor key assignments"},
                        {"!", "second line!"}},
                       true);
}

TEST(ShortTerminalTmuxTest, TheEditorComesBackFromTheShellAsItWas) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  ExpectPathShownAlike({{"E", "EDITOR IN INS MODE"},
                        {"text", "CURSOR AT LINE     1 COLUMN   5"},
                        {"\x19", "(Attempt) shell to operating system"},
                        {"Y", "For command processor..."},
                        {"C:\\DOS\\COMMAND.COM\rY", "SH%", false},
                        {"exit\r", "Press any key to return to PARCELTRON 1.1", false},
                        {"k", "CURSOR AT LINE     1 COLUMN   5"},
                        {"!", "text!"}},
                       false);
}

}  // namespace
}  // namespace pt
