// ^KL and ^KS: the whole text loaded from a file or saved to it.
#include <cstring>

#include "editor/file_transfer.h"
#include "editor/text_rescue.h"

namespace pt {

namespace {

constexpr std::string_view kNoRoomText = "ZERO LENGTH FILE OR NOT ENOUGH ROOM TO READ IN FILE";
// The old text is held here while the file is read over it.
constexpr uint32_t kScratchBytes = BufferLimit;

void ShowLoadedText(Program& p, bool withLine) {
  EditorState& e = p.editor;
  SelectMessageArea(p);
  ClearArea(p);
  Write(p, HelpLineText);
  ShowEditFileName(p);
  SetEditCursorShape(p);
  SelectEditArea(p);
  ClearArea(p);
  GotoXY(p, 1, CursorRow);
  if (withLine) {
    Write(p, e.LineText.Sub(0, 79));
    Write(p, "\r");
  }
  ShowStatus(p);
}

}  // namespace

void LoadFile(Program& p) {
  EditorState& e = p.editor;
  if (!CommitLine(p)) return;
  if (!ConfirmTransfer(p, "Confirm file load from disk (Y)es/(N)o?")) return;
  DirEntryInfo found;
  const Byte searchCode = AskTransferFile(p, "disk file to load from", found);
  const Text& name = e.TransferFileName;
  if (IsDeviceName(name)) return RefuseTransfer(p, "I CANNOT LOAD THE CON, PRN, OR NUL DOS DEVICE FILES");
  if (searchCode != kOk && searchCode != kNoMoreFiles) return RefuseTransfer(p, "FILE ACCESS ERROR");

  if (searchCode == kNoMoreFiles) {
    // A new text under that name; the file comes into being at ^KS.
    p.TextBuffer[1] = 13;
    p.TextBuffer[2] = 10;
    p.TextBuffer[3] = 26;
    e.TextEnd = 3;
    ResetEditState(p);
    e.EditFileName = name;
    e.LineText = LineAt(p, 1);
    KeepTextAsUnchanged(p);
    ShowLoadedText(p, false);
    return;
  }
  if (IsVolumeOrDirectory(found)) return RefuseTransfer(p, "I CANNOT LOAD A VOLUME ID OR DIRECTORY FILE");
  if (found.size <= 0 || found.size > MaxLoadSize) return RefuseTransfer(p, kNoRoomText);

  Write(p, PleaseWaitText);
  BudgetBlock scratch(p.Memory, kScratchBytes);
  if (!scratch) return RefuseTransfer(p, "NOT ENOUGH MEMORY TO KEEP THE OLD TEXT--FILE NOT LOADED");
  const uint16_t oldEnd = e.TextEnd;
  std::memcpy(scratch.data(), p.TextBuffer.data() + 1, oldEnd);
  auto restoreOldText = [&] {
    std::memcpy(p.TextBuffer.data() + 1, scratch.data(), oldEnd);
    e.TextEnd = oldEnd;
  };

  uint32_t count = 0;
  if (!ReadWholeFile(p, name, p.TextBuffer.data() + 1, BufferLimit, static_cast<uint32_t>(found.size),
                     count)) {
    restoreOldText();
    return RefuseTransfer(p, "FILE ACCESS ERROR ENCOUNTERED WHEN READING FILE");
  }
  e.TextEnd = static_cast<uint16_t>(count + 3);
  p.TextBuffer[e.TextEnd] = 26;
  // The limit holds for the lines the bytes become.
  if (count + ConformedGrowth(p, 1, static_cast<uint16_t>(count + 2)) > MaxLoadSize) {
    restoreOldText();
    return RefuseTransfer(p, kNoRoomText);
  }
  ConformText(p, 1, static_cast<uint16_t>(count + 2));
  ResetEditState(p);
  e.EditFileName = name;
  e.LineText = LineAt(p, 1);
  KeepTextAsUnchanged(p);
  ShowLoadedText(p, true);
}

void SaveFile(Program& p) {
  EditorState& e = p.editor;
  SavedPosition& position = EditorPosition(p);
  if (!CommitLine(p)) return;
  ShowMessage(p, Text(), OpenPrompt, position);
  if (e.EditFileName.empty()) {
    Write(p, "For filename to save file to...");
    WriteLineEnd(p);
    p.BrowseResult = FileChosen;
    EnterFilename(p, e.EditFileName);
    e.EditFileName = UpperCase(e.EditFileName);
  }
  const Text& name = e.EditFileName;
  DirEntryInfo found;
  const Byte searchCode = SearchFile(p, name, found);
  const int32_t freeSpace = FreeSpaceFor(p, name);
  if (freeSpace == -1 || (searchCode != kOk && searchCode != kNoMoreFiles))
    return RefuseTransfer(p, "DISK OR FILE ACCESS ERROR");
  if (searchCode == kOk && IsUnwritable(found))
    return RefuseTransfer(p, "I WILL NOT MODIFY A READ ONLY, VOLUME ID, OR DIRECTORY FILE");
  if (e.TextEnd > freeSpace) return RefuseTransfer(p, "FILE TOO LARGE TO SAVE TO DISK");

  Write(p, PleaseWaitText);
  // The old file is replaced only once the whole text is written, so a disk
  // that fills keeps it.
  if (!Succeeded(p, p.platform.CreateFile(name, CreateMode::Replace, p.files.BinaryInputFile), name) ||
      !WriteAndClose(p, name, p.TextBuffer.data() + 1, e.TextEnd))
    return RefuseTransfer(p, "FILE ACCESS ERROR ENCOUNTERED WHEN WRITING FILE");
  KeepTextAsUnchanged(p);

  ShowMessage(p, Text(), ClearAfter | ShowHelpLine, position);
  ShowEditFileName(p);
  ShowMessage(p, Text(), SelectEditAreaOption | RestoreCursor, position);
}

}  // namespace pt
