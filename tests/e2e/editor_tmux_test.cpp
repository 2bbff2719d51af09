// The editor in a real terminal: opened from the menu, typing, splitting,
// joining, a help screen, browsing drive C: to load a file, and leaving.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/tmux_support.h"
#include "support/key_script.h"
#include "support/run_binary.h"

namespace pt {
namespace {

std::string UpperCased(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return s;
}

// In the directory browser: steps with ^X until an entry row starts with
// `entry`, then selects it with Enter. Each step waits for the screen to
// show the next entry, so no key is still pending when Enter is sent.
bool SelectEntry(TmuxSession& tmux, const std::string& entry) {
  std::string screen = tmux.Screen();
  for (int step = 0; step < 5000; ++step) {
    std::istringstream in(screen);
    for (std::string row; std::getline(in, row);)
      if (row.rfind(entry + "  ", 0) == 0) {
        tmux.SendBytes("\r");
        return true;
      }
    tmux.SendBytes(KeyScript(Ctrl('X')));
    tmux.WaitForChange(screen);
    screen = tmux.Screen();
  }
  return false;
}

TEST(EditorTmuxTest, TypeSplitJoinHelpBrowseAndLeave) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  char dirTemplate[] = "/tmp/pteditXXXXXX";
  ASSERT_NE(mkdtemp(dirTemplate), nullptr);
  const std::filesystem::path dir(dirTemplate);
  std::ofstream(dir / "NOTE.TXT") << "first line\nsecond line\n";

  TmuxSession tmux(ProgramPath() + " /MENU", dir.string());
  ASSERT_TRUE(tmux.WaitFor("MAIN MENU")) << tmux.Screen();
  EXPECT_EQ(tmux.Rows()[11],
            "      C  Convert a $M$ list or a CSV, TSV or vCard file into address files");
  tmux.SendBytes("E");
  ASSERT_TRUE(tmux.WaitFor("CURSOR AT LINE     1 COLUMN   1 EDITOR IN INS MODE 60000 BYTES FREE"))
      << tmux.Screen();

  tmux.SendBytes("hello world");
  ASSERT_TRUE(tmux.WaitFor("COLUMN  12")) << tmux.Screen();
  tmux.SendBytes(KeyScript(Ctrl('A'), '\r'));  // word left, split
  ASSERT_TRUE(tmux.WaitFor("CURSOR AT LINE     2 COLUMN   1")) << tmux.Screen();
  auto rows = tmux.Rows();
  EXPECT_EQ(rows[13], "hello");
  EXPECT_EQ(rows[14], "world");

  tmux.SendBytes("\b");  // join again at column 1
  ASSERT_TRUE(tmux.WaitFor("CURSOR AT LINE     1 COLUMN   6")) << tmux.Screen();
  rows = tmux.Rows();
  EXPECT_EQ(rows[13], "");
  EXPECT_EQ(rows[14], "helloworld");
  EXPECT_EQ(tmux.Query("#{cursor_x},#{cursor_y}"), "5,14\n");

  tmux.SendBytes(KeyScript(Ctrl('U')));  // ^U
  ASSERT_TRUE(tmux.WaitFor("^S<-*->^D")) << tmux.Screen();
  rows = tmux.Rows();
  EXPECT_EQ(rows[19], "    ^  ^E");
  EXPECT_EQ(rows[22],
            "    |     ^Z-end  ^C-pgdn ^V-btm ESC-quit ^P-ASCII character  ^_-undo ^^-redo");
  EXPECT_EQ(rows[24],
            "Press ^U for editor key assignments  Press ^I for other edit key assignments");
  EXPECT_EQ(tmux.Query("#{cursor_x},#{cursor_y}"), "5,14\n");

  // ^K^L: load a file chosen by browsing drive C: down to the test's folder.
  tmux.SendBytes(KeyScript(Ctrl('K'), Ctrl('L')));
  ASSERT_TRUE(tmux.WaitFor("Confirm file load from disk (Y)es/(N)o?")) << tmux.Screen();
  // The text typed is not saved, and the question says so.
  EXPECT_TRUE(tmux.WaitFor("{The edit text has changes that are not saved}")) << tmux.Screen();
  tmux.SendBytes("y");
  ASSERT_TRUE(tmux.WaitFor("Type complete filename or drive letter and colon")) << tmux.Screen();
  tmux.SendBytes("c:\r");
  ASSERT_TRUE(tmux.WaitFor("Is this string correct")) << tmux.Screen();
  tmux.SendBytes("\r");
  ASSERT_TRUE(tmux.WaitFor("READING THE (SUB)DIRECTORY OF")) << tmux.Screen();
  ASSERT_TRUE(tmux.WaitFor("C:\\")) << tmux.Screen();
  for (const std::filesystem::path& part : dir.relative_path())
    ASSERT_TRUE(SelectEntry(tmux, UpperCased(part.string()) + "\\")) << part << tmux.Screen();
  ASSERT_TRUE(SelectEntry(tmux, "NOTE.TXT")) << tmux.Screen();

  // The lines of the file, ended by lone line feeds, are lines of the text.
  ASSERT_TRUE(tmux.WaitFor("first line")) << tmux.Screen();
  rows = tmux.Rows();
  EXPECT_EQ(rows[14], "first line");
  EXPECT_NE(rows[16].find("NOTE.TXT"), std::string::npos) << rows[16];
  tmux.SendBytes(KeyScript(Ctrl('X')));
  ASSERT_TRUE(tmux.WaitFor("CURSOR AT LINE     2")) << tmux.Screen();
  rows = tmux.Rows();
  EXPECT_EQ(rows[13], "first line");
  EXPECT_EQ(rows[14], "second line");

  tmux.SendBytes(KeyScript(kEsc));
  ASSERT_TRUE(tmux.WaitFor("Are you sure you want to leave the editor (Y)es/(N)o?"))
      << tmux.Screen();
  tmux.SendBytes("n");
  ASSERT_TRUE(tmux.WaitFor("Press ^U for editor key assignments")) << tmux.Screen();
  tmux.SendBytes(KeyScript(kEsc, 'y'));
  ASSERT_TRUE(tmux.WaitFor("MAIN MENU")) << tmux.Screen();
  EXPECT_EQ(tmux.Screen().find("_EDIT_"), std::string::npos) << "the menu is redrawn whole";
  tmux.SendBytes("QY");
  EXPECT_TRUE(tmux.WaitFor("EXITED:0")) << tmux.Screen();
  std::filesystem::remove_all(dir);
}

// The status line's cursor fields for line and column.
std::string CursorAt(int line, int column) {
  char text[40];
  std::snprintf(text, sizeof text, "CURSOR AT LINE%6d COLUMN%4d", line, column);
  return text;
}

TEST(EditorTmuxTest, CursorAndEditingKeysInXtermAndLinuxConsoleForms) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux(ProgramPath() + " /MENU");
  ASSERT_TRUE(tmux.WaitFor("MAIN MENU")) << tmux.Screen();
  tmux.SendBytes("E");
  ASSERT_TRUE(tmux.WaitFor(CursorAt(1, 1))) << tmux.Screen();
  tmux.SendBytes("one two three\rfour");
  ASSERT_TRUE(tmux.WaitFor(CursorAt(2, 5))) << tmux.Screen();

  const std::string E = "\x1b";
  struct Step {
    const char* key;
    std::string bytes;
    std::string shown;  // what the screen shows afterwards
  };
  const Step steps[] = {
      {"Up", E + "[A", CursorAt(1, 1)},
      {"End, xterm", E + "[F", CursorAt(1, 14)},
      {"Ctrl-Left", E + "[1;5D", CursorAt(1, 9)},
      {"Home, Linux console", E + "[1~", CursorAt(1, 1)},
      {"Right", E + "[C", CursorAt(1, 2)},
      {"Delete", E + "[3~", "oe two three"},
      {"Insert", E + "[2~", "EDITOR IN OVR MODE"},
      {"Down", E + "[B", CursorAt(2, 1)},
      {"End, Linux console", E + "[4~", CursorAt(2, 5)},
      {"Ctrl-Home", E + "[1;5H", CursorAt(1, 1)},
      {"Ctrl-End", E + "[1;5F", CursorAt(2, 1)},
      {"Page Up", E + "[5~", CursorAt(1, 1)},
      {"Page Down", E + "[6~", CursorAt(2, 1)},
      {"Ctrl-Right", E + "[1;5C", CursorAt(2, 4)},
      {"Left", E + "[D", CursorAt(2, 3)},
      {"Home, xterm", E + "[H", CursorAt(2, 1)},
  };
  for (const Step& step : steps) {
    tmux.SendBytes(step.bytes);
    ASSERT_TRUE(tmux.WaitFor(step.shown)) << step.key << "\n" << tmux.Screen();
  }
  EXPECT_EQ(tmux.Query("#{cursor_x},#{cursor_y}"), "0,14\n");

  tmux.SendBytes(KeyScript(kEsc, 'y'));
  ASSERT_TRUE(tmux.WaitFor("MAIN MENU")) << tmux.Screen();
  tmux.SendBytes("QY");
  EXPECT_TRUE(tmux.WaitFor("EXITED:0")) << tmux.Screen();
}

TEST(EditorTmuxTest, UndoAndRedoWithTheTerminalsControlCodesWhileAPastedTriangleIsTyped) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession tmux(ProgramPath() + " /MENU");
  ASSERT_TRUE(tmux.WaitFor("MAIN MENU")) << tmux.Screen();
  tmux.SendBytes("E");
  ASSERT_TRUE(tmux.WaitFor(CursorAt(1, 1))) << tmux.Screen();
  tmux.SendBytes("hello\rworld");
  ASSERT_TRUE(tmux.WaitFor(CursorAt(2, 6))) << tmux.Screen();
  const std::string undo = "\x1f", redo = "\x1e";  // Ctrl-_ and Ctrl-^
  tmux.SendBytes(undo);                            // the typed run
  ASSERT_TRUE(tmux.WaitFor(CursorAt(2, 1))) << tmux.Screen();
  tmux.SendBytes(undo);  // the split
  ASSERT_TRUE(tmux.WaitFor(CursorAt(1, 6))) << tmux.Screen();
  EXPECT_EQ(tmux.Rows()[14], "hello");
  EXPECT_EQ(tmux.Rows()[13], "");
  tmux.SendBytes(redo + redo);
  ASSERT_TRUE(tmux.WaitFor(CursorAt(2, 6))) << tmux.Screen();
  EXPECT_EQ(tmux.Rows()[13], "hello");
  EXPECT_EQ(tmux.Rows()[14], "world");
  // A ▲ pasted as UTF-8 is a character, shown as itself, and so are a ☺,
  // a ○ and a ←, not ^A, Tab and Esc.
  tmux.SendBytes("\xe2\x96\xb2");
  ASSERT_TRUE(tmux.WaitFor(CursorAt(2, 7))) << tmux.Screen();
  EXPECT_EQ(tmux.Rows()[14], "world\xe2\x96\xb2");
  tmux.SendBytes("\xe2\x98\xba\xe2\x97\x8b\xe2\x86\x90");
  ASSERT_TRUE(tmux.WaitFor(CursorAt(2, 10))) << tmux.Screen();
  EXPECT_EQ(tmux.Rows()[14], "world\xe2\x96\xb2\xe2\x98\xba\xe2\x97\x8b\xe2\x86\x90");

  tmux.SendBytes(KeyScript(kEsc, 'y'));
  ASSERT_TRUE(tmux.WaitFor("MAIN MENU")) << tmux.Screen();
  tmux.SendBytes("QY");
  EXPECT_TRUE(tmux.WaitFor("EXITED:0")) << tmux.Screen();
}

}  // namespace
}  // namespace pt
