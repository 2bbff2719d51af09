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

bool EndedByEsc(Program& p, const FileChoice& choice) {
  if (!choice.Cancelled()) return false;
  ShowMessage(p, Text(), ClosePrompt, EditorPosition(p));
  return true;
}

bool AskTransferFile(Program& p, std::string_view purpose, DirEntryInfo& found, Byte& searchCode) {
  Text& name = Editor(p).TransferFileName;
  const Text before = name;
  WriteLineEnd(p);
  // Whatever name the dialog leaves goes on to the search.
  if (EndedByEsc(p, AskFileName(p, name, purpose))) {
    name = before;
    return false;
  }
  searchCode = SearchFile(p, name, found);
  return true;
}

namespace {

bool HasDrive(const Text& name) { return name.size() >= 2 && name[1] == ':'; }

}  // namespace

int32_t FreeSpaceFor(Program& p, const Text& name) { return p.platform.FreeSpaceOf(name); }

Text DirectoryOfName(Program& p, const Text& name) {
  Text directory;
  const Byte drive = DriveNumberOf(name);
  if (drive == kNoDriveNumber || p.platform.GetCurrentDirectory(drive, directory) != kOk)
    directory.clear();
  return directory;
}

Text EditFileTarget(Program& p) {
  const EditorState& e = Editor(p);
  const Text& name = e.EditFileName;
  const int restStart = HasDrive(name) ? 2 : 0;
  const bool rooted =
      restStart < name.size() && (name[restStart] == '\\' || name[restStart] == '/');
  if (e.editFileDirectory.empty() || rooted || IsDeviceName(name)) return name;
  const Text here = DirectoryOfName(p, name);
  if (here.empty() || here == e.editFileDirectory) return name;
  const Text& there = e.editFileDirectory;
  const bool separator = there.size() > 0 && there[there.size() - 1] != '\\';
  const int restSize = name.size() - restStart;
  // A joined name that would not fit is left as given, never cut.
  if (there.size() + (separator ? 1 : 0) + restSize > there.max()) return name;
  Text target = there;
  if (separator) target += "\\";
  target += name.Sub(restStart, restSize);
  return target;
}

bool IsVolumeOrDirectory(const DirEntryInfo& entry) {
  return (entry.attributes & (kAttrVolumeLabel | kAttrDirectory)) != 0;
}

bool IsUnwritable(const DirEntryInfo& entry) {
  return (entry.attributes & (kAttrReadOnly | kAttrVolumeLabel | kAttrDirectory)) != 0;
}

bool CloseTransferFile(Program& p, FileHandle& file, const Text& name) {
  const Byte code = p.platform.CloseFile(file);
  file = kNoFile;
  return Succeeded(p, code, name);
}

bool StartReadingIn(Program& p, std::string_view question, std::string_view purpose,
                    DirEntryInfo& found, Byte& searchCode) {
  if (!CommitLine(p) || !ConfirmInPrompt(p, question)) return false;
  if (!AskTransferFile(p, purpose, found, searchCode)) return false;
  if (!IsDeviceName(Editor(p).TransferFileName)) return true;
  RefuseTransfer(p, kDeviceRefusedText);
  return false;
}

bool ReadWholeFile(Program& p, const Text& name, Byte* destination, uint32_t capacity,
                   uint32_t expected, uint32_t& count) {
  TransferFile transfer(p);
  FileHandle& file = transfer.BinaryInputFile();
  if (!Succeeded(p, p.platform.OpenFile(name, OpenMode::Read, file), name)) return false;
  uint32_t done = 0;
  Byte code = p.platform.ReadFile(file, destination, capacity, done);
  if (code == kOk && done != expected) code = kReadFault;
  if (!Succeeded(p, code, name) || !CloseTransferFile(p, file, name)) return false;
  count = done;
  return true;
}

uint32_t TextBytesOf(const Byte* data, uint32_t count) {
  if (count > 0 && data[count - 1] == kEndOfFileMark) --count;
  if (count >= 2 && data[count - 2] == kCr && data[count - 1] == kLf) count -= 2;
  return count;
}

bool WriteToTransferFile(Program& p, FileHandle& file, const Text& name, const Byte* data,
                         uint32_t count) {
  uint32_t done = 0;
  Byte code = p.platform.WriteFile(file, data, count, done);
  if (code == kOk && done != count) code = kWriteFault;
  return Succeeded(p, code, name);
}

bool WriteAndClose(Program& p, FileHandle& file, const Text& name, const Byte* data,
                   uint32_t count) {
  return WriteToTransferFile(p, file, name, data, count) && CloseTransferFile(p, file, name);
}

void ShowEditFileName(Program& p) {
  SelectFileNameArea(p);
  BlankRow(p);
  Write(p, Editor(p).EditFileName);
}

}  // namespace pt
