// ^KR and ^KW: a file read in at the cursor as the block, the block written
// out to a file or a device.
#include <vector>

#include "editor/file_transfer.h"
#include "platform/ascii.h"

namespace pt {

namespace {

// Where a block appended to the open file goes: at its end, or, when its
// last byte is the end mark a saved text ends with, in the mark's place,
// with the mark written again after the block, so that the sorter, the
// generator and ^KL, which stop at the mark, see the block. Every step
// reported.
bool FindAppendPosition(EditorSession& s, FileHandle file, const Text& name, uint32_t& end,
                        bool& endMarkAfter) {
  endMarkAfter = false;
  if (end == 0 || DeviceOf(name) != Device::None) return true;
  Byte last = 0;
  uint32_t done = 0;
  if (!Succeeded(s.program, s.program.platform.SeekFile(file, end - 1), name) ||
      !Succeeded(s.program, s.program.platform.ReadFile(file, &last, 1, done), name))
    return false;
  if (done == 1 && last == kEndOfFileMark) {
    --end;
    endMarkAfter = true;
  }
  return true;
}

}  // namespace

void ReadBlockFromDisk(EditorSession& s) {
  DirEntryInfo found;
  Byte searchCode = kOk;
  if (!StartReadingIn(s, "Confirm block read from disk (Y)es/(N)o?", "disk file to read block from",
                      found, searchCode))
    return;
  const Text& name = s.TransferFileName;
  if (searchCode != kOk) return RefuseTransfer(s, "FILE ACCESS ERROR OR FILE NOT FOUND");
  if (IsVolumeOrDirectory(found)) return RefuseTransfer(s, kNotAFileText);
  const int64_t size = found.size;
  const int64_t freeBytes = BufferLimit - s.text.End();
  if (size <= 0 || size + 2 > freeBytes) return RefuseTransfer(s, kNoRoomText);

  Write(s.program, PleaseWaitText);
  EditText& t = s.text;
  const uint16_t tail = t.End() - t.Cursor().start;  // the cursor line and after
  std::vector<Byte> data(static_cast<size_t>(size) + 2);
  uint32_t count = 0;
  if (!ReadWholeFile(s, name, data.data(), static_cast<uint32_t>(data.size()),
                     static_cast<uint32_t>(size), count))
    return RefuseTransfer(s, "FILE ACCESS ERROR ENCOUNTERED WHEN READING BLOCK");
  const uint16_t first = t.Cursor().start;
  // An end mark or a final line end read is no text; the room is that of
  // the lines the bytes become, not of the bytes.
  uint16_t last = 0;
  if (!t.InsertFileBytes(first, data.data(), TextBytesOf(data.data(), count), last))
    return RefuseTransfer(s, kNoRoomText);

  // The lines read become the block; the old cursor line follows them.
  const uint16_t following = t.End() - tail;
  Mark end = t.Cursor();
  for (uint16_t line = first; t.NextLine(line), line < following && line != end.start;) {
    end.start = line;
    ++end.lineNo;
  }
  t.MarkBlock(t.Cursor(), end);

  ResetColumn(s);
  FetchCursorLine(s);
  ShowMessage(s.program, Text(), ClosePrompt, EditorPosition(s));
  RedrawCursorRow(s);
  WriteChar(s.program, kCr);
  ShowStatus(s);
}

void WriteBlockToDisk(EditorSession& s) {
  if (!CommitLine(s)) return;
  if (!ConfirmInPrompt(s, "Confirm block write to disk (Y)es/(N)o?")) return;
  const EditText& text = s.text;
  if (!text.BlockMarked()) return RefuseTransfer(s, kBlockNotMarkedText);
  const uint16_t blockLast = text.BlockLast();
  const uint32_t size = blockLast - text.BlockBegin().start + 1;
  DirEntryInfo found;
  Byte searchCode = kOk;
  if (!AskTransferFile(s, "disk file to write block to", found, searchCode)) return;
  const Text& name = s.TransferFileName;
  const int32_t freeSpace = FreeSpaceFor(s, name);
  // A block can be printed or thrown away, not shown.
  if (name == "CON") return RefuseTransfer(s, "I CANNOT SAVE A FILE TO THE SCREEN");
  if ((searchCode != kOk && searchCode != kNoMoreFiles) || freeSpace == -1)
    return RefuseTransfer(s, kDiskAccessErrorText);
  const bool exists = searchCode == kOk;
  if (exists && IsUnwritable(found)) return RefuseTransfer(s, kWillNotModifyText);
  if (static_cast<int64_t>(size) > freeSpace)
    return RefuseTransfer(s, "BLOCK TOO LARGE TO SAVE TO DISK");

  constexpr std::string_view kWriteFailed = "FILE ACCESS ERROR ENCOUNTERED WHEN WRITING BLOCK";
  TransferFile transfer(s);
  FileHandle& file = transfer.BinaryInputFile();
  bool endMarkAfter = false;
  if (exists) {
    if (!Succeeded(s.program, s.program.platform.OpenFile(name, OpenMode::ReadWrite, file), name))
      return RefuseTransfer(s, kWriteFailed);
    if (AskChoice(s.program, "\r\n(A)ppend/(O)verwrite file?", "AaOo") == 'A') {
      uint32_t end = 0;
      if (!Succeeded(s.program, s.program.platform.FileSize(file, end), name) ||
          !FindAppendPosition(s, file, name, end, endMarkAfter) ||
          !Succeeded(s.program, s.program.platform.SeekFile(file, end), name))
        return RefuseTransfer(s, kWriteFailed);
    } else if (DeviceOf(name) != Device::None) {
      // A device has no old contents to keep: cut in place, so the printer
      // gets one job rather than an empty one and then another.
      if (!Succeeded(s.program, s.program.platform.SeekFile(file, 0), name) ||
          !Succeeded(s.program, s.program.platform.TruncateFile(file), name))
        return RefuseTransfer(s, kWriteFailed);
    } else {
      // The old contents are replaced only once the block is wholly
      // written, so a disk that fills keeps them.
      if (!CloseTransferFile(s, file, name) ||
          !Succeeded(s.program, s.program.platform.CreateFile(name, CreateMode::Replace, file),
                     name))
        return RefuseTransfer(s, kWriteFailed);
    }
  } else {
    // The name was free at the search; a file that appears since is kept.
    if (!Succeeded(s.program, s.program.platform.CreateFile(name, CreateMode::Exclusive, file),
                   name))
      return RefuseTransfer(s, kWriteFailed);
  }
  Write(s.program, PleaseWaitText);
  const Byte* block = text.Data(text.BlockBegin().start);
  const bool written = endMarkAfter ? WriteToTransferFile(s, file, name, block, size) &&
                                          WriteAndClose(s, file, name, &kEndOfFileMark, 1)
                                    : WriteAndClose(s, file, name, block, size);
  if (!written) return RefuseTransfer(s, kWriteFailed);
  ShowMessage(s.program, Text(), ClosePrompt, EditorPosition(s));
}

}  // namespace pt
