// ^Y: a command processor as a child program, with the editor screen put
// back exactly as it was afterwards.
#include <cstring>
#include <string_view>

#include "editor/editing_keys.h"
#include "editor/editor.h"

namespace pt {

namespace {

constexpr std::string_view kShellQuestion =
    "(Attempt) shell to operating system (Y)es/(N)o?\r\n"
    "{Save edit text to file if needed}\r\n"
    "{Do not (un)install TSR programs in the \"shell\"}\r\n"
    "{If you do, rtn to PARCELTRON 1.1, save file, quit PARCELTRON 1.1,}\r\n"
    "{reboot your computer, and re-enter PARCELTRON 1.1}";

// Chooses CommandProcessorName through the filename dialog; false (and the
// name emptied) when no usable program file was chosen.
bool ChooseCommandProcessor(Program& p, SavedPosition& position) {
  Text& name = Editor(p).CommandProcessorName;
  ClearArea(p);
  const FileChoice choice = AskFileName(p, name, "command processor");
  if (choice.Cancelled()) {
    ShowMessage(p, Text(), ClearAfter | ShowHelpLine | SelectEditAreaOption | RestoreCursor,
                position);
    return false;
  }
  if (!choice.Chosen()) {
    ShowMessage(p, "ERROR OCCURED SELECTING COMMAND PROCESSOR PROGRAM FILE", PromptError, position);
    name.clear();
    return false;
  }
  const Text extension = UpperCase(name.Sub(name.size() - 4 < 0 ? 0 : name.size() - 4, 4));
  if (extension != ".COM" && extension != ".EXE") {
    ShowMessage(p,
                Text(".COM OR .EXE FILE MUST BE SELECTED--PREFERABLY THE COMMAND\r\n"
                     "PROCESSOR NAMED COMMAND.COM IN PC-DOS(TM) OR MS-DOS(TM)"),
                PromptError, position);
    name.clear();
    return false;
  }
  return true;
}

Text ChildFailureText(Byte code) {
  const Text cannot("I CANNOT ");
  const Text shell("SHELL TO OPERATING SYSTEM DUE TO ");
  switch (code) {
    case kFileNotFound: return cannot + "FIND THE COMMAND PROCESSOR FILE";
    case kNotEnoughMemory: return cannot + shell + "INSUFFICIENT MEMORY";
    case kBadEnvironment: return cannot + shell + "INVALID ENVIRONMENT";
    case kBadFormat: return cannot + shell + "INVALID FORMAT";
    default: return cannot + shell + "EXEC ERROR";
  }
}

void RunCommandProcessor(Program& p) {
  SelectFullScreenArea(p);
  ClearArea(p);
  Write(p, "Type EXIT to return to PARCELTRON 1.1 {PC-DOS(TM)/MS-DOS(TM) only}");
  WriteLineEnd(p);
  Write(p, "Type the exit command for a compatible operating system other than");
  WriteLineEnd(p);
  Write(p, "PC-DOS(TM)/MS-DOS(TM) to return to PARCELTRON 1.1");
  const Byte code = p.platform.RunChild(Editor(p).CommandProcessorName);
  // The child may have left the display in another mode.
  if ((p.SavedVideoMode & 0xFF) != 7) RestoreVideoMode(p, 3);
  ClearArea(p);
  GotoXY(p, 1, 1);
  if (code != kOk) {
    Write(p, TitlePrefix);
    Write(p, ChildFailureText(code));
    WriteLineEnd(p);
    Editor(p).CommandProcessorName.clear();
  }
  Write(p, "Press any key to return to PARCELTRON 1.1");
  WaitAnyKey(p);
}

}  // namespace

void ShellToSystem(Program& p) {
  SavedPosition& position = EditorPosition(p);
  ShowMessage(p, Text(), SaveCursor | SelectMessageAreaOption | ClearBefore, position);
  if (AskChoice(p, Text(kShellQuestion), Text("YyNn")) == 'N') {
    ShowMessage(p, Text(), ClearAfter | ShowHelpLine | SelectEditAreaOption | RestoreCursor,
                position);
    return;
  }
  if (Editor(p).CommandProcessorName.empty() && !ChooseCommandProcessor(p, position)) return;

  ClearArea(p);
  Write(p, HelpLineText);
  // The copy always fits the pool at this point; without it the screen could
  // not be put back, so the shell is not run.
  BudgetBlock screen(p.Memory, kVideoBytes);
  if (!screen) {
    ShowMessage(p, Text(), ClearAfter | ShowHelpLine | SelectEditAreaOption | RestoreCursor,
                position);
    return;
  }
  std::memcpy(screen.data(), p.platform.VideoMemory(), kVideoBytes);

  RunCommandProcessor(p);

  std::memcpy(p.platform.VideoMemory(), screen.data(), kVideoBytes);
  SetEditCursorShape(p);
  SelectEditArea(p);
  GotoXY(p, position.column, position.row);
}

}  // namespace pt
