// The key tables, laid out as the help screens list the keys.
#include "editor/keymap.h"

#include <span>

#include "editor/block_commands.h"
#include "editor/editing_keys.h"
#include "editor/quick_commands.h"
#include "platform/ascii.h"
#include "platform/scan_codes.h"

namespace pt {

namespace {

// The second-level commands may commit the cursor line and then refuse,
// which changes the free bytes without a status line; the loop rewrites it.
template <EditorCommand command>
void ThenShowStatus(EditorSession& s) {
  command(s);
  ShowChanges(s);
  ShowStatus(s);
}

void PassOver(EditorSession&) {}

// clang-format off
constexpr KeyCommand kFirstLevelKeys[] = {
    {Ctrl('E'), LineUp},
    {Ctrl('W'), StartOfLine}, {Ctrl('R'), PageUp}, {Ctrl('T'), TopOfText},
    {Ctrl('Y'), ThenShowStatus<ShellToSystem>},
    {Ctrl('H'), DeleteLeft}, {Ctrl('M'), SplitLine}, {Ctrl('B'), ToggleInsertMode},
    {Ctrl('S'), CursorLeft}, {Ctrl('D'), CursorRight},
    {Ctrl('A'), WordLeft}, {Ctrl('F'), WordRight}, {Ctrl('G'), DeleteAtCursor},
    {Ctrl('Z'), EndOfLine}, {Ctrl('C'), PageDown}, {Ctrl('V'), BottomOfText},
    {Ctrl('P'), EnterCharacterByCode},
    {Ctrl('X'), LineDown},
    {Ctrl('I'), ShowQuickHelp}, {Ctrl('U'), ShowEditHelp},
    {Ctrl('Q'), ThenShowStatus<RunQuickCommand>},
    {Ctrl('K'), ThenShowStatus<RunBlockCommand>},
    {Ctrl('J'), PassOver},
    {Ctrl('_'), UndoChange},  {Ctrl('^'), RedoChange},
};

constexpr KeyCommand kQuickKeys[] = {
    {Ctrl('B'), GoToBlockBegin},  {Ctrl('P'), GoToLineNumber},
    {Ctrl('K'), GoToBlockEnd},    {Ctrl('G'), GenerateMailersFromEditor},
    {Ctrl('D'), DeleteLine},      {Ctrl('R'), ShowAddressBlock},
    {Ctrl('I'), InsertBlankLine},
    {Ctrl('A'), FindAndReplace},
};

constexpr KeyCommand kBlockKeys[] = {
    {Ctrl('B'), SetBlockBegin},   {Ctrl('K'), SetBlockEnd},
    {Ctrl('C'), CopyBlock},       {Ctrl('R'), ReadBlockFromDisk},
    {Ctrl('V'), MoveBlock},       {Ctrl('W'), WriteBlockToDisk},
    {Ctrl('Y'), DeleteBlock},     {Ctrl('L'), LoadFile},
    {Ctrl('U'), UnmarkBlock},     {Ctrl('S'), SaveFile},
};

struct ExtendedKey {
  Byte scanCode;
  Byte controlKey;
};

using namespace scan;
// Each cursor and editing key does what its control key does.
constexpr ExtendedKey kExtendedKeys[] = {
    {kUp, Ctrl('E')},       {kDown, Ctrl('X')},      {kLeft, Ctrl('S')},     {kRight, Ctrl('D')},
    {kPageUp, Ctrl('R')},   {kPageDown, Ctrl('C')},  {kHome, Ctrl('W')},     {kEnd, Ctrl('Z')},
    {kCtrlHome, Ctrl('T')}, {kCtrlEnd, Ctrl('V')},   {kCtrlLeft, Ctrl('A')}, {kCtrlRight, Ctrl('F')},
    {kDelete, Ctrl('G')},   {kInsert, Ctrl('B')},
};
// clang-format on

EditorCommand CommandOf(std::span<const KeyCommand> table, Byte key) {
  for (const KeyCommand& entry : table)
    if (entry.key == key) return entry.command;
  return nullptr;
}

Byte ReadSecondKey(EditorSession& s) {
  for (;;) {
    const Key key = ReadKey(s.program);
    // A control code's character names no command.
    if (key.IsCharacter()) return 0;
    if (!key.IsExtended()) return key.code;
  }
}

void RunSecondKey(EditorSession& s, std::span<const KeyCommand> table) {
  if (const EditorCommand command = CommandOf(table, ReadSecondKey(s))) command(s);
}

}  // namespace

EditorCommand FirstLevelCommand(Byte key) { return CommandOf(kFirstLevelKeys, key); }

Byte ControlKeyOfExtended(Byte scanCode) {
  for (const ExtendedKey& entry : kExtendedKeys)
    if (entry.scanCode == scanCode) return entry.controlKey;
  return 0;
}

void RunQuickCommand(EditorSession& s) { RunSecondKey(s, kQuickKeys); }
void RunBlockCommand(EditorSession& s) { RunSecondKey(s, kBlockKeys); }

}  // namespace pt
