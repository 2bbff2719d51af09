// The two help screens, shown in the message area until the next message.
#include <array>
#include <string_view>

#include "editor/editing_keys.h"

namespace pt {

namespace {

using HelpScreen = std::array<std::string_view, 5>;

constexpr HelpScreen kQuickHelp = {
    "^QB-goto block begin  ^QP-goto line      ^KB-set block begin  ^KK-set block end",
    "^QK-goto block end    ^QG-do mailers     ^KC-copy block       ^KR-read block",
    "^QD-line delete       ^QR-show addr      ^KV-move block       ^KW-write block",
    "^QI-line insert       ^I -this screen    ^KY-delete block     ^KL-load file",
    "^QA-find(/replace)    ^U -edit help      ^KU-unmark block     ^KS-save file",
};

constexpr HelpScreen kEditHelp = {
    "    ^  ^E",
    "    |     ^W-home ^R-pgup ^T-top ^Y-shell    word word      bkspc enter| ^B-INS",
    "^S<-*->^D                                ^A<-left right->^F <---- <----| ^G-DEL",
    "    |     ^Z-end  ^C-pgdn ^V-btm ESC-quit ^P-ASCII character  ^_-undo ^^-redo",
    "    v  ^X",
};

void ShowHelpScreen(EditorSession& s, const HelpScreen& lines) {
  Byte column = 1, row = 1;
  GetCursorPosition(s.program, column, row);
  SelectMessageArea(s.program);
  ClearArea(s.program);
  for (std::string_view line : lines) {
    Write(s.program, line);
    WriteLineEnd(s.program);
  }
  Write(s.program, HelpLineText);
  SelectEditArea(s.program);
  GotoXY(s.program, column, row);
}

}  // namespace

void ShowQuickHelp(EditorSession& s) { ShowHelpScreen(s, kQuickHelp); }
void ShowEditHelp(EditorSession& s) { ShowHelpScreen(s, kEditHelp); }

}  // namespace pt
