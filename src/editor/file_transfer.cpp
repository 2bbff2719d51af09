// The shared steps of the editor's file transfers.
#include "editor/file_transfer.h"

namespace pt {

bool ConfirmTransfer(Program& p, std::string_view question) {
  SavedPosition& position = EditorPosition(p);
  ShowMessage(p, Text(), OpenPrompt, position);
  if (AskChoice(p, question, "YyNn") == 'N') {
    ShowMessage(p, Text(), ClosePrompt, position);
    return false;
  }
  return true;
}

void RefuseTransfer(Program& p, std::string_view message) {
  ShowMessage(p, message, PromptError, EditorPosition(p));
}

Byte SearchFile(Program& p, const Text& name, DirEntryInfo& found) {
  DirSearch search;
  return p.platform.FindFirst(name, kAttrAll, search, found);
}

Byte AskTransferFile(Program& p, std::string_view purpose, DirEntryInfo& found) {
  Text& name = p.editor.TransferFileName;
  name.clear();
  WriteLineEnd(p);
  Write(p, "For ");
  Write(p, purpose);
  Write(p, "...");
  WriteLineEnd(p);
  p.BrowseResult = FileChosen;
  // Whatever name the dialog leaves goes on to the search.
  EnterFilename(p, name);
  return SearchFile(p, name, found);
}

int32_t FreeSpaceFor(Program& p, const Text& name) {
  if (name.IndexOf(':') != 1) return p.platform.FreeSpace(0);
  const Byte letter = UpperCaseChar(name[0]);
  if (letter < 'A' || letter > 'Z') return -1;
  return p.platform.FreeSpace(static_cast<Byte>(letter - 'A' + 1));
}

bool IsVolumeOrDirectory(const DirEntryInfo& entry) {
  return (entry.attributes & (kAttrVolumeLabel | kAttrDirectory)) != 0;
}

bool IsUnwritable(const DirEntryInfo& entry) {
  return (entry.attributes & (kAttrReadOnly | kAttrVolumeLabel | kAttrDirectory)) != 0;
}

bool ReadWholeFile(Program& p, const Text& name, Byte* destination, uint32_t capacity,
                   uint32_t expected, uint32_t& count) {
  FileHandle& file = p.files.BinaryInputFile;
  if (!Succeeded(p, p.platform.OpenFile(name, OpenMode::Read, file), name)) return false;
  uint32_t done = 0;
  Byte code = p.platform.ReadFile(file, destination, capacity, done);
  if (code == kOk && done != expected) code = kReadFault;
  if (!Succeeded(p, code, name)) return false;
  code = p.platform.CloseFile(file);
  file = kNoFile;
  if (!Succeeded(p, code, name)) return false;
  count = done;
  return true;
}

uint32_t TextBytesOf(const Byte* data, uint32_t count) {
  if (count > 0 && data[count - 1] == kEndOfFileMark) --count;
  if (count >= 2 && data[count - 2] == kCr && data[count - 1] == kLf) count -= 2;
  return count;
}

bool WriteAndClose(Program& p, const Text& name, const Byte* data, uint32_t count) {
  FileHandle& file = p.files.BinaryInputFile;
  uint32_t done = 0;
  Byte code = p.platform.WriteFile(file, data, count, done);
  if (code == kOk && done != count) code = kWriteFault;
  if (!Succeeded(p, code, name)) return false;
  code = p.platform.CloseFile(file);
  file = kNoFile;
  return Succeeded(p, code, name);
}

void ShowEditFileName(Program& p) {
  SelectFileNameArea(p);
  Write(p, "\r");
  Write(p, BlankLineText);
  Write(p, "\r");
  Write(p, p.editor.EditFileName);
}

}  // namespace pt
