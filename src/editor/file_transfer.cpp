// The shared steps of the editor's file transfers.
#include "editor/file_transfer.h"

#include "platform/ascii.h"

namespace pt {

void RefuseTransfer(Program& p, std::string_view message) {
  ShowMessage(p, message, PromptError, EditorPosition(p));
}

Byte SearchFile(Program& p, const Text& name, DirEntryInfo& found) {
  DirSearch search;
  return p.platform.FindFirst(name, kAttrAll, search, found);
}

Byte AskTransferFile(Program& p, std::string_view purpose, DirEntryInfo& found) {
  Text& name = p.editor.TransferFileName;
  WriteLineEnd(p);
  // Whatever name the dialog leaves goes on to the search.
  AskFileName(p, name, purpose);
  return SearchFile(p, name, found);
}

int32_t FreeSpaceFor(Program& p, const Text& name) {
  if (name.IndexOf(':') != 1) return p.platform.FreeSpace(0);
  const Byte letter = AsciiUpper(name[0]);
  if (letter < 'A' || letter > 'Z') return -1;
  return p.platform.FreeSpace(static_cast<Byte>(letter - 'A' + 1));
}

bool IsVolumeOrDirectory(const DirEntryInfo& entry) {
  return (entry.attributes & (kAttrVolumeLabel | kAttrDirectory)) != 0;
}

bool IsUnwritable(const DirEntryInfo& entry) {
  return (entry.attributes & (kAttrReadOnly | kAttrVolumeLabel | kAttrDirectory)) != 0;
}

bool CloseTransferFile(Program& p, const Text& name) {
  FileHandle& file = p.files.BinaryInputFile;
  const Byte code = p.platform.CloseFile(file);
  file = kNoFile;
  return Succeeded(p, code, name);
}

bool StartReadingIn(Program& p, std::string_view question, std::string_view purpose, DirEntryInfo& found,
                    Byte& searchCode) {
  if (!CommitLine(p) || !ConfirmInPrompt(p, question)) return false;
  searchCode = AskTransferFile(p, purpose, found);
  if (!IsDeviceName(p.editor.TransferFileName)) return true;
  RefuseTransfer(p, DeviceRefusedText);
  return false;
}

bool ReadWholeFile(Program& p, const Text& name, Byte* destination, uint32_t capacity,
                   uint32_t expected, uint32_t& count) {
  FileHandle& file = p.files.BinaryInputFile;
  if (!Succeeded(p, p.platform.OpenFile(name, OpenMode::Read, file), name)) return false;
  uint32_t done = 0;
  Byte code = p.platform.ReadFile(file, destination, capacity, done);
  if (code == kOk && done != expected) code = kReadFault;
  if (!Succeeded(p, code, name) || !CloseTransferFile(p, name)) return false;
  count = done;
  return true;
}

bool WriteAndClose(Program& p, const Text& name, const Byte* data, uint32_t count) {
  FileHandle& file = p.files.BinaryInputFile;
  uint32_t done = 0;
  Byte code = p.platform.WriteFile(file, data, count, done);
  if (code == kOk && done != count) code = kWriteFault;
  return Succeeded(p, code, name) && CloseTransferFile(p, name);
}

void ShowEditFileName(Program& p) {
  SelectFileNameArea(p);
  BlankRow(p);
  Write(p, p.editor.EditFileName);
}

}  // namespace pt
