// The shared steps of the editor's file transfers.
#include "editor/file_transfer.h"

#include "platform/ascii.h"

namespace pt {

void RefuseTransfer(EditorSession& s, std::string_view message) {
  ShowMessage(s.program, message, PromptError, EditorPosition(s));
}

Byte SearchFile(EditorSession& s, const Text& name, DirEntryInfo& found) {
  DirSearch search;
  return s.program.platform.FindFirst(name, kAttrAll, search, found);
}

bool EndedByEsc(EditorSession& s, const FileChoice& choice) {
  if (!choice.Cancelled()) return false;
  ShowMessage(s.program, Text(), ClosePrompt, EditorPosition(s));
  return true;
}

bool AskTransferFile(EditorSession& s, std::string_view purpose, DirEntryInfo& found,
                     Byte& searchCode) {
  Text& name = s.TransferFileName;
  const Text before = name;
  WriteLineEnd(s.program);
  // Whatever name the dialog leaves goes on to the search.
  if (EndedByEsc(s, AskFileName(s.program, name, purpose))) {
    name = before;
    return false;
  }
  searchCode = SearchFile(s, name, found);
  return true;
}

namespace {

bool HasDrive(const Text& name) { return name.size() >= 2 && name[1] == ':'; }

}  // namespace

int32_t FreeSpaceFor(EditorSession& s, const Text& name) {
  return s.program.platform.FreeSpaceOf(name);
}

Text DirectoryOfName(EditorSession& s, const Text& name) {
  Text directory;
  const Byte drive = DriveNumberOf(name);
  if (drive == kNoDriveNumber || s.program.platform.GetCurrentDirectory(drive, directory) != kOk)
    directory.clear();
  return directory;
}

Text EditFileTarget(EditorSession& s) {
  const Text& name = s.EditFileName;
  const int restStart = HasDrive(name) ? 2 : 0;
  const bool rooted =
      restStart < name.size() && (name[restStart] == '\\' || name[restStart] == '/');
  if (s.editFileDirectory.empty() || rooted || IsDeviceName(name)) return name;
  const Text here = DirectoryOfName(s, name);
  if (here.empty() || here == s.editFileDirectory) return name;
  const Text& there = s.editFileDirectory;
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

bool CloseTransferFile(EditorSession& s, FileHandle& file, const Text& name) {
  const Byte code = s.program.platform.CloseFile(file);
  file = kNoFile;
  return Succeeded(s.program, code, name);
}

bool StartReadingIn(EditorSession& s, std::string_view question, std::string_view purpose,
                    DirEntryInfo& found, Byte& searchCode) {
  if (!CommitLine(s) || !ConfirmInPrompt(s, question)) return false;
  if (!AskTransferFile(s, purpose, found, searchCode)) return false;
  if (!IsDeviceName(s.TransferFileName)) return true;
  RefuseTransfer(s, kDeviceRefusedText);
  return false;
}

bool ReadWholeFile(EditorSession& s, const Text& name, Byte* destination, uint32_t capacity,
                   uint32_t expected, uint32_t& count) {
  TransferFile transfer(s);
  FileHandle& file = transfer.BinaryInputFile();
  if (!Succeeded(s.program, s.program.platform.OpenFile(name, OpenMode::Read, file), name))
    return false;
  uint32_t done = 0;
  Byte code = s.program.platform.ReadFile(file, destination, capacity, done);
  if (code == kOk && done != expected) code = kReadFault;
  if (!Succeeded(s.program, code, name) || !CloseTransferFile(s, file, name)) return false;
  count = done;
  return true;
}

uint32_t TextBytesOf(const Byte* data, uint32_t count) {
  if (count > 0 && data[count - 1] == kEndOfFileMark) --count;
  if (count >= 2 && data[count - 2] == kCr && data[count - 1] == kLf) count -= 2;
  return count;
}

bool WriteToTransferFile(EditorSession& s, FileHandle& file, const Text& name, const Byte* data,
                         uint32_t count) {
  uint32_t done = 0;
  Byte code = s.program.platform.WriteFile(file, data, count, done);
  if (code == kOk && done != count) code = kWriteFault;
  return Succeeded(s.program, code, name);
}

bool WriteAndClose(EditorSession& s, FileHandle& file, const Text& name, const Byte* data,
                   uint32_t count) {
  return WriteToTransferFile(s, file, name, data, count) && CloseTransferFile(s, file, name);
}

void ShowEditFileName(EditorSession& s) {
  SelectFileNameArea(s.program);
  BlankRow(s.program);
  Write(s.program, s.EditFileName);
}

}  // namespace pt
