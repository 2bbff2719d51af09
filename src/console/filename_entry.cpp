#include <optional>

#include "console/browser.h"
#include "console/console.h"

namespace pt {

namespace {

constexpr Byte kMaxTypedName = 79;
// What fits on one row of the area without wrapping into the next: the
// dialog's rows stay put even when a host path or name is long.
constexpr int kRowWidth = 79;

// Column 1, `rows` rows above the cursor (not above the area's top).
void MoveUp(Program& p, int rows) {
  Byte column = 0, row = 0;
  GetCursorPosition(p, column, row);
  GotoXY(p, 1, row > rows ? row - rows : 1);
}

bool IsDriveOnly(const Text& name) {
  return name.size() == 2 && name[0] >= 'A' && name[0] <= 'Z' && name[1] == ':';
}

// A long directory is shown by its end, which says where the user is.
Text FitPath(const Text& path) {
  if (path.size() <= kRowWidth) return path;
  return Text("...") + path.Sub(path.size() - (kRowWidth - 3), kRowWidth - 3);
}

void ShowEntry(Program& p, const DirEntry& entry) {
  BlankRow(p);
  Text row = DirEntryRow(entry);
  row.Truncate(kRowWidth);
  Write(p, row);
}

// Appends name with a "\" between unless the path already ends in one. False
// when the result would not fit in a text: a cut path could name another
// file or directory.
bool AppendName(Text& path, const Text& name) {
  const bool needsSeparator = path.empty() || path.back() != '\\';
  if (path.size() + (needsSeparator ? 1 : 0) + name.size() > path.max()) return false;
  if (needsSeparator) path += "\\";
  path += name;
  return true;
}

void ShowBrowserMessage(Program& p, std::string_view text) {
  SavedPosition position;
  ShowMessage(p, Text(text), ShowText | NewLine | WaitKey | ClearAfter | ShowHelpLine, position);
}

// Reports code for filename when it is not a success; true when it failed.
bool Failed(Program& p, Byte code, const Text& filename) {
  ReportDiskError(p, code, filename);
  return code != kOk;
}

// One directory pass: make filename current, list it, let the user pick.
// Nothing when a directory was picked, which the next pass lists.
std::optional<FileChoice> BrowseDirectory(Program& p, Text& filename) {
  constexpr FileChoice kFailed{BrowseOutcome::BrowseFailed, 0};
  if (Failed(p, p.platform.ChangeDirectory(filename), filename)) {
    return kFailed;
  }
  Text current;
  const Byte drive = static_cast<Byte>(filename[0] - 'A' + 1);
  if (Failed(p, p.platform.GetCurrentDirectory(drive, current), filename)) {
    return kFailed;
  }
  filename = current;

  BlankRow(p);
  Write(p, "READING THE (SUB)DIRECTORY OF");
  WriteLineEnd(p);
  Write(p, BlankLineText);
  WriteChar(p, kCr);
  Write(p, FitPath(filename));
  WriteLineEnd(p);

  DirSearch search;
  DirEntryInfo found;
  Byte code = p.platform.FindFirst(Text("*.*"), kAttrAll, search, found);
  ReportDiskError(p, code, filename);
  if (code == kNoMoreFiles) {
    ShowBrowserMessage(p, "NO FILES IN THE ROOT DIRECTORY");
    return FileChoice{BrowseOutcome::RootEmpty, 0};
  }
  if (code != kOk) {
    return kFailed;
  }

  DirectoryList list(p.Memory);
  while (code == kOk) {
    if (!list.Append(found)) {
      list.Discard();
      ShowBrowserMessage(p, "I CANNOT READ ALL FILENAMES IN (SUB)DIRECTORY FROM DISK");
      return FileChoice{BrowseOutcome::ListNoMemory, 0};
    }
    code = p.platform.FindNext(search, found);
  }
  if (code != kNoMoreFiles) {
    ReportDiskError(p, code, filename);
    return kFailed;
  }

  int shown = 0;
  ShowEntry(p, list[shown]);
  for (;;) {
    const Key read = ReadKey(p);
    // A control code's character (a pasted ♣ or ↑) does not browse.
    const Byte key = read.IsCharacter() ? 0 : read.code;
    if (key == kCr) break;
    if (key == kEsc) {
      list.Discard();
      p.console.nameEntryCancelled = true;
      return FileChoice{BrowseOutcome::Cancelled, 0};
    }
    if (key == Ctrl('E'))
      shown = list.Previous(shown);
    else if (key == Ctrl('X'))
      shown = list.Next(shown);
    else
      continue;
    ShowEntry(p, list[shown]);
  }

  const DirEntry chosen = list[shown];
  const DirEntryInfo picked = list.Found(shown);
  list.Discard();
  if (!AppendName(filename, chosen.name)) {
    ReportDiskError(p, kPathNotFound, filename);
    return kFailed;
  }
  p.platform.RememberPickedEntry(filename, picked);
  if (chosen.attributes & kAttrDirectory) {
    MoveUp(p, 2);
    return std::nullopt;
  }
  WriteLineEnd(p);
  return FileChoice{BrowseOutcome::FileChosen, chosen.size};
}

}  // namespace

FileChoice EnterFilename(Program& p, Text& filename, bool wildcards) {
  if (filename.empty()) {
    Write(p, "Type complete filename or drive letter and colon & press enter or bksp to fix");
    WriteLineEnd(p);
    for (;;) {
      const std::optional<Text> typed = EnterNameLine(p, kMaxTypedName, wildcards);
      if (!typed) return FileChoice{BrowseOutcome::Cancelled, 0};
      filename = UpperCase(*typed);
      if (!filename.empty()) break;
      BlankRow(p);
      MoveUp(p, 1);
    }
  }
  if (!IsDriveOnly(filename)) return FileChoice{};

  filename += "\\";
  BlankRow(p);
  MoveUp(p, 2);
  Write(p, BlankLineText);
  WriteChar(p, kCr);
  Write(p, "Use ^E and ^X to browse filenames and press enter to select it");
  WriteLineEnd(p);
  Write(p, "{selecting a directory file changes the current directory}");
  WriteLineEnd(p);

  for (;;) {
    if (const std::optional<FileChoice> choice = BrowseDirectory(p, filename)) {
      if (choice->Cancelled()) filename.clear();
      return *choice;
    }
  }
}

FileChoice AskFileName(Program& p, Text& name, std::string_view purpose, bool wildcards) {
  name.clear();
  Write(p, "For ");
  Write(p, purpose);
  Write(p, "...");
  WriteLineEnd(p);
  return EnterFilename(p, name, wildcards);
}

}  // namespace pt
