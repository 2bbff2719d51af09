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
bool ChooseCommandProcessor(EditorSession& s, SavedPosition& position) {
  // A reference into the session, so a chosen name outlives this call and the next ShellToSystem
  // skips the dialog.
  Text& name = s.CommandProcessorName;
  ClearArea(s.program);
  const FileChoice choice = AskFileName(s.program, name, "command processor");
  if (choice.Cancelled()) {
    ShowMessage(s.program, Text(), ClearAfter | ShowHelpLine | SelectEditAreaOption | RestoreCursor,
                position);
    return false;
  }
  if (!choice.Chosen()) {
    ShowMessage(s.program, "ERROR OCCURED SELECTING COMMAND PROCESSOR PROGRAM FILE", PromptError,
                position);
    name.clear();
    return false;
  }
  // Takes the last four characters in capitals, so "command.com" passes: its size is 11, and
  // Sub(7, 4) gives ".COM". For a name shorter than four characters the start is held at 0, and
  // the whole name, being too short, matches neither extension.
  const Text extension = UpperCase(name.Sub(name.size() - 4 < 0 ? 0 : name.size() - 4, 4));
  if (extension != ".COM" && extension != ".EXE") {
    ShowMessage(s.program,
                Text(".COM OR .EXE FILE MUST BE SELECTED--PREFERABLY THE COMMAND\r\n"
                     "PROCESSOR NAMED COMMAND.COM IN PC-DOS(TM) OR MS-DOS(TM)"),
                PromptError, position);
    name.clear();
    return false;
  }
  return true;
}

// Called only for codes other than kOk; a code without its own case gets the general EXEC ERROR
// text.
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

void RunCommandProcessor(EditorSession& s) {
  SelectFullScreenArea(s.program);
  ClearArea(s.program);
  Write(s.program, "Type EXIT to return to PARCELTRON 1.1 {PC-DOS(TM)/MS-DOS(TM) only}");
  WriteLineEnd(s.program);
  Write(s.program, "Type the exit command for a compatible operating system other than");
  WriteLineEnd(s.program);
  Write(s.program, "PC-DOS(TM)/MS-DOS(TM) to return to PARCELTRON 1.1");
  const Byte code = s.program.platform.RunChild(s.CommandProcessorName);
  // The child may have left the display in another mode.
  if ((s.program.SavedVideoMode & 0xFF) != 7) RestoreVideoMode(s.program, 3);
  ClearArea(s.program);
  GotoXY(s.program, 1, 1);
  if (code != kOk) {
    Write(s.program, TitlePrefix);
    Write(s.program, ChildFailureText(code));
    WriteLineEnd(s.program);
    // The emptied name makes the next ShellToSystem ask for a file again; a name that ran without
    // an error code is kept.
    s.CommandProcessorName.clear();
  }
  Write(s.program, "Press any key to return to PARCELTRON 1.1");
  // ShellToSystem copies the saved screen over this one right after the return, so without the
  // wait a failure text would vanish unread.
  WaitAnyKey(s.program);
}

}  // namespace

// The first ShowMessage saves the cursor in position, which the refusals restore through
// RestoreCursor and the full run through the GotoXY at the end. Leaving before the child runs
// therefore needs no screen copy.
void ShellToSystem(EditorSession& s) {
  SavedPosition& position = EditorPosition(s);
  ShowMessage(s.program, Text(), SaveCursor | SelectMessageAreaOption | ClearBefore, position);
  if (AskChoice(s.program, Text(kShellQuestion), Text("YyNn")) == 'N') {
    ShowMessage(s.program, Text(), ClearAfter | ShowHelpLine | SelectEditAreaOption | RestoreCursor,
                position);
    return;
  }
  if (s.CommandProcessorName.empty() && !ChooseCommandProcessor(s, position)) return;

  // The help line is written before video memory is copied, so the copy already holds the screen
  // the user comes back to.
  ClearArea(s.program);
  Write(s.program, HelpLineText);
  // The copy always fits the pool at this point; without it the screen could
  // not be put back, so the shell is not run.
  BudgetBlock screen(s.program.Memory, kVideoBytes);
  if (!screen) {
    ShowMessage(s.program, Text(), ClearAfter | ShowHelpLine | SelectEditAreaOption | RestoreCursor,
                position);
    return;
  }
  std::memcpy(screen.data(), s.program.platform.VideoMemory(), kVideoBytes);

  RunCommandProcessor(s);

  // The copy brings back only the contents of the screen. Cursor shape, selected area and cursor
  // position were left as RunCommandProcessor and the child had them, so each is set again below.
  std::memcpy(s.program.platform.VideoMemory(), screen.data(), kVideoBytes);
  SetEditCursorShape(s);
  SelectEditArea(s.program);
  GotoXY(s.program, position.column, position.row);
}

}  // namespace pt
