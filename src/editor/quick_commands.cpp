// The line commands of ^Q: line delete and insert, go to line, and the
// address block of the cursor line.
#include "editor/quick_commands.h"

#include "mailer/mailer.h"

namespace pt {

void DeleteLine(EditorSession& s) {
  // Pending changes of the line go with it.
  s.text.SetLineChanged(false);
  DeleteCurrentLine(s);
  ResetColumn(s);
  FetchCursorLine(s);
  s.toShow.cursorRow = s.toShow.cursor = s.toShow.status = true;
}

void InsertBlankLine(EditorSession& s) {
  if (BufferLimit - s.text.End() < 2)
    return ShowEditorError(s, "NOT ENOUGH ROOM TO INSERT A BLANK LINE BELOW CURRENT LINE");
  if (s.text.CursorInBlock())
    return ShowEditorError(s, "NO LINE INSERTING ALLOWED IF CURSOR IN MARKED BLOCK");
  // The line end goes at the very end, so no trailing space is trimmed.
  s.text.AppendToLineText(kLineEnd);
  s.text.SetLineChanged(true);
  const bool stored = CommitLine(s);
  s.text.TruncateLineText(s.text.LineText().size() - 2);
  if (stored) MoveToNextLine(s);
}

void GoToLineNumber(EditorSession& s) {
  if (!CommitLine(s)) return;
  ShowMessage(s.program, Text(), OpenPrompt, EditorPosition(s));
  ResetColumn(s);
  s.text.SetCursor({1, 1});
  s.text.SetTop(1);
  SelectMessageArea(s.program);
  long target = 0;
  while (target == 0) {
    ClearArea(s.program);
    Write(s.program,
          "Type in line number to go to, use bksp to delete numeral(s) and press enter.");
    WriteLineEnd(s.program);
    const Text entry = EnterDigits(s, 5);
    if (entry.empty()) continue;
    const bool tooLarge = entry.size() == 5 && entry.view() > std::string_view("32767");
    target = tooLarge ? 32767 : DigitsValue(entry);
  }
  ClearArea(s.program);
  Write(s.program, PleaseWaitText);
  s.text.SetCursor(s.text.FindLine(static_cast<uint32_t>(target)));
  ClearArea(s.program);
  Write(s.program, HelpLineText);
  SelectEditArea(s.program);
  ShowJumpTarget(s);
}

void ShowAddressBlock(EditorSession& s) {
  if (!CommitLine(s)) return;
  ShowMessage(s.program, Text(), OpenPrompt, EditorPosition(s));
  ClearArea(s.program);
  if (!s.text.LineText().empty()) {
    // An unselected record still shows the address it would print.
    Text record = s.text.LineText();
    if (record[0] == ' ') record = Text("*") + record;
    for (const Text& line : AssembleAddress(record)) {
      if (line.empty()) continue;
      Write(s.program, line);
      WriteLineEnd(s.program);
    }
  }
  ShowMessage(s.program, Text(), ReturnToText, EditorPosition(s));
}

}  // namespace pt
