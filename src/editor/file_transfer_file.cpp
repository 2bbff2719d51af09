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
void ShowLoadedText(Program& p, const Text& name, bool withLine) {
  EditorState& e = Editor(p);
  ResetEditState(p);
  e.EditFileName = name;
  e.editFileDirectory = DirectoryOfName(p, name);
  e.LineText = e.text.LineAt(1);
  KeepLineLength(e);
  KeepTextAsUnchanged(p);
  e.history.Start(e);  // a loaded text has a history of its own
  SelectMessageArea(p);
  ClearArea(p);
  Write(p, HelpLineText);
  ShowEditFileName(p);
  SetEditCursorShape(p);
  SelectEditArea(p);
  ClearArea(p);
  GotoXY(p, 1, CursorRow);
  if (withLine) {
    Write(p, e.LineText.Sub(0, kShownColumns));
    WriteChar(p, kCr);
  }
  ShowStatus(p);
}

}  // namespace

void LoadFile(Program& p) {
  EditorState& e = Editor(p);
  DirEntryInfo found;
  Byte searchCode = kOk;
  // A load throws the text away: one that holds changes says so, as the
  // leave question does.
  if (!CommitLine(p)) return;
  const bool unsaved = TextHasUnsavedChanges(p);
  const std::string_view question = unsaved ? "Confirm file load from disk (Y)es/(N)o?\r\n"
                                              "{The edit text has changes that are not saved}"
                                            : "Confirm file load from disk (Y)es/(N)o?";
  if (!StartReadingIn(p, question, "disk file to load from", found, searchCode)) return;
  const Text& name = e.TransferFileName;
  if (searchCode != kOk && searchCode != kNoMoreFiles)
    return RefuseTransfer(p, "FILE ACCESS ERROR");

  if (searchCode == kNoMoreFiles) {
    // A new text under that name; the file comes into being at ^KS.
    e.text.EndWithEmptyLine(1);
    ShowLoadedText(p, name, false);
    return;
  }
  if (IsVolumeOrDirectory(found)) return RefuseTransfer(p, kNotAFileText);
  if (found.size <= 0 || found.size > MaxLoadSize) return RefuseTransfer(p, kNoRoomText);

  Write(p, PleaseWaitText);
  BudgetBlock scratch(p.Memory, kScratchBytes);
  if (!scratch) return RefuseTransfer(p, "NOT ENOUGH MEMORY TO KEEP THE OLD TEXT--FILE NOT LOADED");
  uint32_t count = 0;
  if (!ReadWholeFile(p, name, scratch.data(), kScratchBytes, static_cast<uint32_t>(found.size),
                     count))
    return RefuseTransfer(p, "FILE ACCESS ERROR ENCOUNTERED WHEN READING FILE");
  // The limit holds for the lines the bytes become.
  if (!e.text.LoadFileBytes(scratch.data(), TextBytesOf(scratch.data(), count)))
    return RefuseTransfer(p, kNoRoomText);
  ShowLoadedText(p, name, true);
}

void SaveFile(Program& p) {
  EditorState& e = Editor(p);
  SavedPosition& position = EditorPosition(p);
  if (!CommitLine(p)) return;
  ShowMessage(p, Text(), OpenPrompt, position);
  if (e.EditFileName.empty()) {
    if (EndedByEsc(p, AskFileName(p, e.EditFileName, "filename to save file to"))) return;
    e.EditFileName = UpperCase(e.EditFileName);
    e.editFileDirectory = DirectoryOfName(p, e.EditFileName);
  }
  // Reports name the file as the user gave it.
  const Text& name = e.EditFileName;
  const Text target = EditFileTarget(p);
  DirEntryInfo found;
  const Byte searchCode = SearchFile(p, target, found);
  const int32_t freeSpace = FreeSpaceFor(p, target);
  if (freeSpace == -1 || (searchCode != kOk && searchCode != kNoMoreFiles))
    return RefuseTransfer(p, kDiskAccessErrorText);
  if (searchCode == kOk && IsUnwritable(found)) return RefuseTransfer(p, kWillNotModifyText);
  if (e.text.End() > freeSpace) return RefuseTransfer(p, "FILE TOO LARGE TO SAVE TO DISK");

  Write(p, PleaseWaitText);
  // The old file is replaced only once the whole text is written, so a disk
  // that fills keeps it.
  TransferFile transfer(p);
  FileHandle& file = transfer.BinaryInputFile();
  if (!Succeeded(p, p.platform.CreateFile(target, CreateMode::Replace, file), name) ||
      !WriteAndClose(p, file, name, e.text.Data(1), e.text.End()))
    return RefuseTransfer(p, "FILE ACCESS ERROR ENCOUNTERED WHEN WRITING FILE");
  KeepTextAsUnchanged(p);

  ShowMessage(p, Text(), ClearAfter | ShowHelpLine, position);
  ShowEditFileName(p);
  ShowMessage(p, Text(), SelectEditAreaOption | RestoreCursor, position);
}

}  // namespace pt
