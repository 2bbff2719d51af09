// The ^Q prefix: line delete and insert, go to line, the address block of
// the cursor line, and the dispatch of the others.
#include "editor/block_commands.h"
#include "editor/quick_commands.h"
#include "mailer/mailer.h"

namespace pt {

namespace {

void DeleteLine(Program& p) {
  EditorState& e = p.editor;
  // Pending changes of the line go with it.
  e.LineChanged = false;
  DeleteCurrentLine(p);
  ResetColumn(p);
  e.LineText = LineAt(p, e.CurLineStart);
  RedrawCursorRow(p);
  GotoXY(p, 1, CursorRow);
  ShowStatus(p);
}

void InsertBlankLine(Program& p) {
  EditorState& e = p.editor;
  SavedPosition& position = EditorPosition(p);
  if (BufferLimit - e.TextEnd < 2) {
    ShowMessage(p, "NOT ENOUGH ROOM TO INSERT A BLANK LINE BELOW CURRENT LINE", EditorError, position);
    return;
  }
  if (BlockMarked(p) && e.BlockBegin <= e.CurLineStart && e.CurLineStart <= e.BlockEnd) {
    ShowMessage(p, "NO LINE INSERTING ALLOWED IF CURSOR IN MARKED BLOCK", EditorError, position);
    return;
  }
  // The line end goes at the very end, so no trailing space is trimmed.
  e.LineText += "\r\n";
  e.LineChanged = true;
  const bool stored = CommitLine(p);
  e.LineText.Truncate(e.LineText.size() - 2);
  if (!stored) return;
  ResetColumn(p);
  NextLine(p, e.CurLineStart);
  ++e.CurLineNo;
  if (e.CurLineNo > CursorRow) NextLine(p, e.TopLineStart);
  ScrollWindowUp(p);
  ShowStatus(p);
}

void GoToLineNumber(Program& p) {
  EditorState& e = p.editor;
  if (!CommitLine(p)) return;
  ShowMessage(p, Text(), OpenPrompt, EditorPosition(p));
  ResetColumn(p);
  e.CurLineNo = 1;
  e.TopLineStart = 1;
  e.CurLineStart = 1;
  SelectMessageArea(p);
  long target = 0;
  while (target == 0) {
    ClearArea(p);
    Write(p, "Type in line number to go to, use bksp to delete numeral(s) and press enter.");
    WriteLineEnd(p);
    const Text entry = EnterLine(p, 5, "\x08\r0123456789");
    if (entry.empty()) continue;
    if (entry.size() == 5 && entry.view() > std::string_view("32767")) {
      target = 32767;
    } else {
      long value = 0;
      for (int i = 0; i < entry.size(); ++i) value = value * 10 + (entry[i] - '0');
      target = value;
    }
  }
  ClearArea(p);
  Write(p, PleaseWaitText);
  while (e.CurLineNo < target && StepCursorLineDown(p)) {
  }
  PutCursorLineOnCursorRow(p);
  ClearArea(p);
  Write(p, HelpLineText);
  SelectEditArea(p);
  RedrawWindow(p);
  e.LineText = LineAt(p, e.CurLineStart);
  GotoXY(p, 1, CursorRow);
  ShowStatus(p);
}

void ShowAddressBlock(Program& p) {
  EditorState& e = p.editor;
  if (!CommitLine(p)) return;
  ShowMessage(p, Text(), OpenPrompt, EditorPosition(p));
  ClearArea(p);
  if (!e.LineText.empty()) {
    // An unselected record still shows the address it would print.
    Text record = e.LineText;
    if (record[0] == ' ') record = Text("*") + record;
    p.mailer.CurrentRecordLine = record;
    AssembleAddress(p);
    for (const Text& line : p.mailer.AddressLines) {
      if (line.empty()) continue;
      Write(p, line);
      WriteLineEnd(p);
    }
  }
  ShowMessage(p, Text(), ReturnToText, EditorPosition(p));
}

}  // namespace

void RunQuickCommand(Program& p) {
  switch (ReadSecondKey(p)) {
    case 1: FindAndReplace(p); break;
    case 2: GoToBlockBegin(p); break;
    case 4: DeleteLine(p); break;
    case 7: GenerateMailersFromEditor(p); break;
    case 9: InsertBlankLine(p); break;
    case 11: GoToBlockEnd(p); break;
    case 16: GoToLineNumber(p); break;
    case 18: ShowAddressBlock(p); break;
    default: break;
  }
}

}  // namespace pt
