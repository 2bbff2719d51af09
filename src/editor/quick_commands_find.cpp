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
void WriteFirstMessageRow(Program& p, const Text& text) {
  Byte column = 1, row = 1;
  GetCursorPosition(p, column, row);
  SelectMessageArea(p);
  Write(p, BlankLineText);
  WriteChar(p, kCr);
  Write(p, text);
  SelectEditArea(p);
  GotoXY(p, column, row);
}

void AskFindAndReplaceTexts(Program& p) {
  EditorState& e = Editor(p);
  SelectMessageArea(p);
  e.FindText.clear();
  while (e.FindText.empty()) {
    ClearArea(p);
    Write(p, "Type in string to find, use backspace to delete character(s) and press enter.");
    WriteLineEnd(p);
    e.FindText = EnterLine(p, 79, AllKeysSet());
  }
  BlankRow(p);
  Write(p, "Type in replacement string.  Use backspace to delete char(s) and press enter.");
  WriteLineEnd(p);
  e.ReplaceText = EnterLine(p, 79, AllKeysSet());
}

// Shows the occurrence at CursorColumn and asks what to do with it.
Byte AskAboutOccurrence(Program& p) {
  EditorState& e = Editor(p);
  RedrawCursorRow(p);
  ShowStatus(p);
  SelectMessageArea(p);
  GotoXY(p, 1, 1);
  Write(p, BlankLineText);
  WriteChar(p, kCr);
  Write(p, "Replace ");
  if (e.WorkText.size() - e.FindText.size() + e.ReplaceText.size() > MaxLineLength)
    Write(p, "(character(s) will be lost at end of string) ");
  Write(p, "(Y)es/(N)o/(A)ll/(Q)uit?");
  SelectEditArea(p);
  PlaceCursor(p);
  const Byte answer = AskChoice(p, Text(), "YyNnAaQq");
  WriteFirstMessageRow(p, PleaseWaitText);
  return answer;
}

// Works through the occurrences of the cursor line; false when the run stops.
bool ReplaceInCursorLine(Program& p) {
  EditorState& e = Editor(p);
  const int findLength = e.FindText.size();
  const int replaceLength = e.ReplaceText.size();
  int at = FindOccurrence(e.WorkText, e.FindText);
  if (!e.ReplaceAll && at >= 0) {
    PutCursorLineOnCursorRow(p);
    RedrawWindow(p);
  }
  while (at >= 0) {
    e.CursorColumn = static_cast<uint8_t>(at + 1);
    // The whole occurrence on screen.
    e.FirstShownColumn = e.CursorColumn > kShownColumns - findLength
                             ? static_cast<uint8_t>(e.CursorColumn - kShownColumns + findLength)
                             : 1;
    Byte answer = 0;
    if (!e.ReplaceAll) {
      answer = AskAboutOccurrence(p);
      if (answer == 'A') {
        WriteFirstMessageRow(p, "Press any key to interrupt find(/replace) operation");
        e.ReplaceAll = true;
      }
    }
    if (e.ReplaceAll || answer == 'Y') {
      e.LineChanged = true;
      ReplaceAt(e.LineText, at, findLength, e.ReplaceText);
      ReplaceAt(e.WorkText, at, findLength, e.ReplaceText);
      // The inserted text is not searched again.
      Blot(e.WorkText, at, replaceLength);
      ++e.ChangeCount;
      // One step for each replacement answered Yes; those of an All answer
      // make one step together, at the end of the command.
      if (!e.ReplaceAll) e.history.Note(e, false);
      // Keys typed ahead (a script) are answers, never an interruption.
      if (e.ReplaceAll && p.platform.KeyMayBeWaiting() && KeyIsWaiting(p)) {
        DropWaitingKeys(p);
        WriteFirstMessageRow(p, Text("User interrupt! ") + PressAnyKeyText);
        WaitAnyKey(p);
        return false;
      }
    } else if (answer == 'N') {
      Blot(e.WorkText, at, findLength);
    } else if (answer == 'Q') {
      return false;
    }
    at = FindOccurrence(e.WorkText, e.FindText);
  }
  return true;
}

}  // namespace

void FindAndReplace(Program& p) {
  EditorState& e = Editor(p);
  if (!CommitLine(p)) return;
  if (!ConfirmInPrompt(p, "Start find(/replace) operation [cr]|(Y)es/(N)o?", "\rYyNn")) return;
  ResetColumn(p);
  AskFindAndReplaceTexts(p);

  e.ReplaceAll = false;
  e.ChangeCount = 0;
  InsertTopRow(p);
  GotoXY(p, 1, 1);
  Write(p, PleaseWaitText);
  SelectEditArea(p);
  GotoXY(p, 1, CursorRow);

  // From the start of the cursor line to the end of the text, no wrap.
  for (;;) {
    FetchCursorLine(p);
    e.WorkText = e.LineText;
    const bool goesOn = ReplaceInCursorLine(p);
    if (!CommitLine(p) || !goesOn || !e.text.StepCursorDown()) break;
  }

  ResetColumn(p);
  PutCursorLineOnCursorRow(p);
  RedrawWindow(p);
  // After a failed commit LineText still holds the replacements: show them
  // rather than the stored line, so the screen says what a later commit stores.
  RedrawCursorRow(p);
  SelectMessageArea(p);
  ClearArea(p);
  Write(p, NumberText(e.ChangeCount));
  Write(p, " change(s) made if no error occured");
  WriteLineEnd(p);
  Write(p, HelpLineText);
  SelectEditArea(p);
  GotoXY(p, 1, CursorRow);
  ShowStatus(p);
}

}  // namespace pt
