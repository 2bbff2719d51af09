// The line commands of ^Q: line delete and insert, go to line, and the
// address block of the cursor line.
#include "editor/quick_commands.h"

#include "mailer/mailer.h"

namespace pt {

void DeleteLine(Program& p) {
  EditorState& e = Editor(p);
  // Pending changes of the line go with it.
  e.LineChanged = false;
  DeleteCurrentLine(p);
  ResetColumn(p);
  FetchCursorLine(p);
  RedrawCursorRow(p);
  GotoXY(p, 1, CursorRow);
  ShowStatus(p);
}

void InsertBlankLine(Program& p) {
  EditorState& e = Editor(p);
  if (BufferLimit - e.text.End() < 2)
    return ShowEditorError(p, "NOT ENOUGH ROOM TO INSERT A BLANK LINE BELOW CURRENT LINE");
  if (e.text.CursorInBlock())
    return ShowEditorError(p, "NO LINE INSERTING ALLOWED IF CURSOR IN MARKED BLOCK");
  // The line end goes at the very end, so no trailing space is trimmed.
  e.LineText += kLineEnd;
  e.LineChanged = true;
  const bool stored = CommitLine(p);
  e.LineText.Truncate(e.LineText.size() - 2);
  if (stored) MoveToNextLine(p);
}

void GoToLineNumber(Program& p) {
  EditorState& e = Editor(p);
  if (!CommitLine(p)) return;
  ShowMessage(p, Text(), OpenPrompt, EditorPosition(p));
  ResetColumn(p);
  e.text.SetCursor({1, 1});
  e.text.SetTop(1);
  SelectMessageArea(p);
  long target = 0;
  while (target == 0) {
    ClearArea(p);
    Write(p, "Type in line number to go to, use bksp to delete numeral(s) and press enter.");
    WriteLineEnd(p);
    const Text entry = EnterDigits(p, 5);
    if (entry.empty()) continue;
    const bool tooLarge = entry.size() == 5 && entry.view() > std::string_view("32767");
    target = tooLarge ? 32767 : DigitsValue(entry);
  }
  ClearArea(p);
  Write(p, PleaseWaitText);
  e.text.SetCursor(e.text.FindLine(static_cast<uint32_t>(target)));
  ClearArea(p);
  Write(p, HelpLineText);
  SelectEditArea(p);
  ShowJumpTarget(p);
}

void ShowAddressBlock(Program& p) {
  EditorState& e = Editor(p);
  if (!CommitLine(p)) return;
  ShowMessage(p, Text(), OpenPrompt, EditorPosition(p));
  ClearArea(p);
  if (!e.LineText.empty()) {
    // An unselected record still shows the address it would print.
    Text record = e.LineText;
    if (record[0] == ' ') record = Text("*") + record;
    for (const Text& line : AssembleAddress(record)) {
      if (line.empty()) continue;
      Write(p, line);
      WriteLineEnd(p);
    }
  }
  ShowMessage(p, Text(), ReturnToText, EditorPosition(p));
}

}  // namespace pt
