// ^Q^A: find and replace from the cursor line to the end of the text.
#include "editor/quick_commands.h"
#include "platform/ascii.h"

namespace pt {

namespace {

// Zero-based position of the first occurrence of find in work, letters a-z
// matching their capitals; -1 when there is none. Blotted characters (code
// 0) never match, since no find text holds code 0.
int FindOccurrence(const Text& work, const Text& find) {
  return UpperCase(work).Find(UpperCase(find));
}

// Occurrences dealt with are blotted out, so that each is offered once.
void Blot(Text& work, int from, int count) {
  for (int i = from; i < from + count && i < work.size(); ++i) work[i] = 0;
}

void ReplaceAt(Text& line, int at, int findLength, const Text& replacement) {
  line.Erase(at, findLength);
  line.Insert(at, replacement);
  line.Truncate(MaxLineLength);
}

// Rewrites the first row of MessageArea and puts the cursor back in the text.
void WriteFirstMessageRow(EditorSession& s, const Text& text) {
  Byte column = 1, row = 1;
  GetCursorPosition(s.program, column, row);
  SelectMessageArea(s.program);
  Write(s.program, BlankLineText);
  WriteChar(s.program, kCr);
  Write(s.program, text);
  SelectEditArea(s.program);
  GotoXY(s.program, column, row);
}

void AskFindAndReplaceTexts(EditorSession& s) {
  SelectMessageArea(s.program);
  s.FindText.clear();
  while (s.FindText.empty()) {
    ClearArea(s.program);
    Write(s.program,
          "Type in string to find, use backspace to delete character(s) and press enter.");
    WriteLineEnd(s.program);
    s.FindText = EnterLine(s.program, 79, AllKeysSet());
  }
  BlankRow(s.program);
  Write(s.program, "Type in replacement string.  Use backspace to delete char(s) and press enter.");
  WriteLineEnd(s.program);
  s.ReplaceText = EnterLine(s.program, 79, AllKeysSet());
}

// Shows the occurrence at CursorColumn, with what is pending, and asks what
// to do with it.
Byte AskAboutOccurrence(EditorSession& s) {
  s.toShow.cursorRow = s.toShow.status = true;
  ShowChanges(s);
  SelectMessageArea(s.program);
  GotoXY(s.program, 1, 1);
  Write(s.program, BlankLineText);
  WriteChar(s.program, kCr);
  Write(s.program, "Replace ");
  if (s.WorkText.size() - s.FindText.size() + s.ReplaceText.size() > MaxLineLength)
    Write(s.program, "(character(s) will be lost at end of string) ");
  Write(s.program, "(Y)es/(N)o/(A)ll/(Q)uit?");
  SelectEditArea(s.program);
  PlaceCursor(s);
  const Byte answer = AskChoice(s.program, Text(), "YyNnAaQq");
  WriteFirstMessageRow(s, PleaseWaitText);
  return answer;
}

// Works through the occurrences of the cursor line; false when the run stops.
bool ReplaceInCursorLine(EditorSession& s) {
  const int findLength = s.FindText.size();
  const int replaceLength = s.ReplaceText.size();
  int at = FindOccurrence(s.WorkText, s.FindText);
  // Drawn with the first question, which follows at once.
  if (!s.ReplaceAll && at >= 0) {
    PutCursorLineOnCursorRow(s);
    s.toShow.window = true;
  }
  while (at >= 0) {
    s.CursorColumn = static_cast<uint8_t>(at + 1);
    // The whole occurrence on screen.
    s.FirstShownColumn = s.CursorColumn > kShownColumns - findLength
                             ? static_cast<uint8_t>(s.CursorColumn - kShownColumns + findLength)
                             : 1;
    Byte answer = 0;
    if (!s.ReplaceAll) {
      answer = AskAboutOccurrence(s);
      if (answer == 'A') {
        WriteFirstMessageRow(s, "Press any key to interrupt find(/replace) operation");
        s.ReplaceAll = true;
      }
    }
    if (s.ReplaceAll || answer == 'Y') {
      s.text.SetLineChanged(true);
      s.text.ReplaceInLineText(at, findLength, s.ReplaceText);
      ReplaceAt(s.WorkText, at, findLength, s.ReplaceText);
      // The inserted text is not searched again.
      Blot(s.WorkText, at, replaceLength);
      ++s.ChangeCount;
      // One step for each replacement answered Yes; those of an All answer
      // make one step together, at the end of the command.
      if (!s.ReplaceAll) s.history.Note(s, false);
      // Keys typed ahead (a script) are answers, never an interruption.
      if (s.ReplaceAll && s.program.platform.KeyMayBeWaiting() && KeyIsWaiting(s.program)) {
        DropWaitingKeys(s.program);
        WriteFirstMessageRow(s, Text("User interrupt! ") + PressAnyKeyText);
        WaitAnyKey(s.program);
        return false;
      }
    } else if (answer == 'N') {
      Blot(s.WorkText, at, findLength);
    } else if (answer == 'Q') {
      return false;
    }
    at = FindOccurrence(s.WorkText, s.FindText);
  }
  return true;
}

}  // namespace

void FindAndReplace(EditorSession& s) {
  if (!CommitLine(s)) return;
  if (!ConfirmInPrompt(s, "Start find(/replace) operation [cr]|(Y)es/(N)o?", "\rYyNn")) return;
  ResetColumn(s);
  AskFindAndReplaceTexts(s);

  s.ReplaceAll = false;
  s.ChangeCount = 0;
  InsertTopRow(s.program);
  GotoXY(s.program, 1, 1);
  Write(s.program, PleaseWaitText);
  SelectEditArea(s.program);
  GotoXY(s.program, 1, CursorRow);

  // From the start of the cursor line to the end of the text, no wrap.
  for (;;) {
    FetchCursorLine(s);
    s.WorkText = s.text.LineText();
    const bool goesOn = ReplaceInCursorLine(s);
    if (!CommitLine(s) || !goesOn || !s.text.StepCursorDown()) break;
  }

  ResetColumn(s);
  PutCursorLineOnCursorRow(s);
  // After a failed commit LineText still holds the replacements: show them
  // rather than the stored line, so the screen says what a later commit stores.
  s.toShow.window = s.toShow.cursorRow = true;
  ShowChanges(s);
  SelectMessageArea(s.program);
  ClearArea(s.program);
  Write(s.program, NumberText(s.ChangeCount));
  Write(s.program, " change(s) made if no error occured");
  WriteLineEnd(s.program);
  Write(s.program, HelpLineText);
  SelectEditArea(s.program);
  s.toShow.cursor = s.toShow.status = true;
}

}  // namespace pt
