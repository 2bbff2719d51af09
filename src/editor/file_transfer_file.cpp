// ^KL and ^KS: the whole text loaded from a file or saved to it.
#include "editor/file_transfer.h"
#include "editor/text_rescue.h"
#include "platform/ascii.h"

namespace pt {

namespace {

// The file is read here, so the old text stays whole until the new one is.
constexpr uint32_t kScratchBytes = BufferLimit;

// The text is now the one of file name, unchanged since: the
// cursor on its first line, and the editor screen shows it.
void ShowLoadedText(EditorSession& s, const Text& name, bool withLine) {
  ResetEditState(s);
  s.EditFileName = name;
  s.editFileDirectory = DirectoryOfName(s, name);
  s.text.SetLineText(s.text.LineAt(1));
  s.text.KeepLineLength();
  KeepTextAsUnchanged(s);
  s.history.Start(s);  // a loaded text has a history of its own
  SelectMessageArea(s.program);
  ClearArea(s.program);
  Write(s.program, HelpLineText);
  ShowEditFileName(s);
  SetEditCursorShape(s);
  SelectEditArea(s.program);
  ClearArea(s.program);
  GotoXY(s.program, 1, CursorRow);
  if (withLine) {
    Write(s.program, s.text.LineText().Sub(0, kShownColumns));
    WriteChar(s.program, kCr);
  }
  s.toShow.status = true;
}

}  // namespace

void LoadFile(EditorSession& s) {
  DirEntryInfo found;
  Byte searchCode = kOk;
  // A load throws the text away: one that holds changes says so, as the
  // leave question does.
  if (!CommitLine(s)) return;
  const bool unsaved = TextHasUnsavedChanges(s);
  const std::string_view question = unsaved ? "Confirm file load from disk (Y)es/(N)o?\r\n"
                                              "{The edit text has changes that are not saved}"
                                            : "Confirm file load from disk (Y)es/(N)o?";
  if (!StartReadingIn(s, question, "disk file to load from", found, searchCode)) return;
  const Text& name = s.TransferFileName;
  if (searchCode != kOk && searchCode != kNoMoreFiles)
    return RefuseTransfer(s, "FILE ACCESS ERROR");

  if (searchCode == kNoMoreFiles) {
    // A new text under that name; the file comes into being at ^KS.
    s.text.EndWithEmptyLine(1);
    ShowLoadedText(s, name, false);
    return;
  }
  if (IsVolumeOrDirectory(found)) return RefuseTransfer(s, kNotAFileText);
  if (found.size <= 0 || found.size > MaxLoadSize) return RefuseTransfer(s, kNoRoomText);

  Write(s.program, PleaseWaitText);
  BudgetBlock scratch(s.program.Memory, kScratchBytes);
  if (!scratch) return RefuseTransfer(s, "NOT ENOUGH MEMORY TO KEEP THE OLD TEXT--FILE NOT LOADED");
  uint32_t count = 0;
  if (!ReadWholeFile(s, name, scratch.data(), kScratchBytes, static_cast<uint32_t>(found.size),
                     count))
    return RefuseTransfer(s, "FILE ACCESS ERROR ENCOUNTERED WHEN READING FILE");
  // The limit holds for the lines the bytes become.
  if (!s.text.LoadFileBytes(scratch.data(), TextBytesOf(scratch.data(), count)))
    return RefuseTransfer(s, kNoRoomText);
  ShowLoadedText(s, name, true);
}

void SaveFile(EditorSession& s) {
  SavedPosition& position = EditorPosition(s);
  if (!CommitLine(s)) return;
  ShowMessage(s.program, Text(), OpenPrompt, position);
  if (s.EditFileName.empty()) {
    if (EndedByEsc(s, AskFileName(s.program, s.EditFileName, "filename to save file to"))) return;
    s.EditFileName = UpperCase(s.EditFileName);
    s.editFileDirectory = DirectoryOfName(s, s.EditFileName);
  }
  // Reports name the file as the user gave it.
  const Text& name = s.EditFileName;
  const Text target = EditFileTarget(s);
  DirEntryInfo found;
  const Byte searchCode = SearchFile(s, target, found);
  const int32_t freeSpace = FreeSpaceFor(s, target);
  if (freeSpace == -1 || (searchCode != kOk && searchCode != kNoMoreFiles))
    return RefuseTransfer(s, kDiskAccessErrorText);
  if (searchCode == kOk && IsUnwritable(found)) return RefuseTransfer(s, kWillNotModifyText);
  if (s.text.End() > freeSpace) return RefuseTransfer(s, "FILE TOO LARGE TO SAVE TO DISK");

  Write(s.program, PleaseWaitText);
  // The old file is replaced only once the whole text is written, so a disk
  // that fills keeps it.
  TransferFile transfer(s);
  FileHandle& file = transfer.BinaryInputFile();
  if (!Succeeded(s.program, s.program.platform.CreateFile(target, CreateMode::Replace, file),
                 name) ||
      !WriteAndClose(s, file, name, s.text.Data(1), s.text.End()))
    return RefuseTransfer(s, "FILE ACCESS ERROR ENCOUNTERED WHEN WRITING FILE");
  KeepTextAsUnchanged(s);

  ShowMessage(s.program, Text(), ClearAfter | ShowHelpLine, position);
  ShowEditFileName(s);
  ShowMessage(s.program, Text(), SelectEditAreaOption | RestoreCursor, position);
}

}  // namespace pt
