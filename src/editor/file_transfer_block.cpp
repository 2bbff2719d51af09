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
bool FindAppendPosition(Program& p, FileHandle file, const Text& name, uint32_t& end,
                        bool& endMarkAfter) {
  endMarkAfter = false;
  if (end == 0 || DeviceOf(name) != Device::None) return true;
  Byte last = 0;
  uint32_t done = 0;
  if (!Succeeded(p, p.platform.SeekFile(file, end - 1), name) ||
      !Succeeded(p, p.platform.ReadFile(file, &last, 1, done), name))
    return false;
  if (done == 1 && last == kEndOfFileMark) {
    --end;
    endMarkAfter = true;
  }
  return true;
}

}  // namespace

void ReadBlockFromDisk(Program& p) {
  EditorState& e = Editor(p);
  DirEntryInfo found;
  Byte searchCode = kOk;
  if (!StartReadingIn(p, "Confirm block read from disk (Y)es/(N)o?", "disk file to read block from",
                      found, searchCode))
    return;
  const Text& name = e.TransferFileName;
  if (searchCode != kOk) return RefuseTransfer(p, "FILE ACCESS ERROR OR FILE NOT FOUND");
  if (IsVolumeOrDirectory(found)) return RefuseTransfer(p, kNotAFileText);
  const int64_t size = found.size;
  const int64_t freeBytes = BufferLimit - e.text.End();
  if (size <= 0 || size + 2 > freeBytes) return RefuseTransfer(p, kNoRoomText);

  Write(p, PleaseWaitText);
  EditText& t = e.text;
  const uint16_t tail = t.End() - t.Cursor().start;  // the cursor line and after
  std::vector<Byte> data(static_cast<size_t>(size) + 2);
  uint32_t count = 0;
  if (!ReadWholeFile(p, name, data.data(), static_cast<uint32_t>(data.size()),
                     static_cast<uint32_t>(size), count))
    return RefuseTransfer(p, "FILE ACCESS ERROR ENCOUNTERED WHEN READING BLOCK");
  const uint16_t first = t.Cursor().start;
  // An end mark or a final line end read is no text; the room is that of
  // the lines the bytes become, not of the bytes.
  uint16_t last = 0;
  if (!t.InsertFileBytes(first, data.data(), TextBytesOf(data.data(), count), last))
    return RefuseTransfer(p, kNoRoomText);

  // The lines read become the block; the old cursor line follows them.
  const uint16_t following = t.End() - tail;
  Mark end = t.Cursor();
  for (uint16_t line = first; t.NextLine(line), line < following && line != end.start;) {
    end.start = line;
    ++end.lineNo;
  }
  t.MarkBlock(t.Cursor(), end);

  ResetColumn(p);
  FetchCursorLine(p);
  ShowMessage(p, Text(), ClosePrompt, EditorPosition(p));
  RedrawCursorRow(p);
  WriteChar(p, kCr);
  ShowStatus(p);
}

void WriteBlockToDisk(Program& p) {
  EditorState& e = Editor(p);
  if (!CommitLine(p)) return;
  if (!ConfirmInPrompt(p, "Confirm block write to disk (Y)es/(N)o?")) return;
  const EditText& text = e.text;
  if (!text.BlockMarked()) return RefuseTransfer(p, kBlockNotMarkedText);
  const uint16_t blockLast = text.BlockLast();
  const uint32_t size = blockLast - text.BlockBegin().start + 1;
  DirEntryInfo found;
  Byte searchCode = kOk;
  if (!AskTransferFile(p, "disk file to write block to", found, searchCode)) return;
  const Text& name = e.TransferFileName;
  const int32_t freeSpace = FreeSpaceFor(p, name);
  // A block can be printed or thrown away, not shown.
  if (name == "CON") return RefuseTransfer(p, "I CANNOT SAVE A FILE TO THE SCREEN");
  if ((searchCode != kOk && searchCode != kNoMoreFiles) || freeSpace == -1)
    return RefuseTransfer(p, kDiskAccessErrorText);
  const bool exists = searchCode == kOk;
  if (exists && IsUnwritable(found)) return RefuseTransfer(p, kWillNotModifyText);
  if (static_cast<int64_t>(size) > freeSpace)
    return RefuseTransfer(p, "BLOCK TOO LARGE TO SAVE TO DISK");

  constexpr std::string_view kWriteFailed = "FILE ACCESS ERROR ENCOUNTERED WHEN WRITING BLOCK";
  TransferFile transfer(p);
  FileHandle& file = transfer.BinaryInputFile();
  bool endMarkAfter = false;
  if (exists) {
    if (!Succeeded(p, p.platform.OpenFile(name, OpenMode::ReadWrite, file), name))
      return RefuseTransfer(p, kWriteFailed);
    if (AskChoice(p, "\r\n(A)ppend/(O)verwrite file?", "AaOo") == 'A') {
      uint32_t end = 0;
      if (!Succeeded(p, p.platform.FileSize(file, end), name) ||
          !FindAppendPosition(p, file, name, end, endMarkAfter) ||
          !Succeeded(p, p.platform.SeekFile(file, end), name))
        return RefuseTransfer(p, kWriteFailed);
    } else if (DeviceOf(name) != Device::None) {
      // A device has no old contents to keep: cut in place, so the printer
      // gets one job rather than an empty one and then another.
      if (!Succeeded(p, p.platform.SeekFile(file, 0), name) ||
          !Succeeded(p, p.platform.TruncateFile(file), name))
        return RefuseTransfer(p, kWriteFailed);
    } else {
      // The old contents are replaced only once the block is wholly
      // written, so a disk that fills keeps them.
      if (!CloseTransferFile(p, file, name) ||
          !Succeeded(p, p.platform.CreateFile(name, CreateMode::Replace, file), name))
        return RefuseTransfer(p, kWriteFailed);
    }
  } else {
    // The name was free at the search; a file that appears since is kept.
    if (!Succeeded(p, p.platform.CreateFile(name, CreateMode::Exclusive, file), name))
      return RefuseTransfer(p, kWriteFailed);
  }
  Write(p, PleaseWaitText);
  const Byte* block = text.Data(text.BlockBegin().start);
  const bool written = endMarkAfter ? WriteToTransferFile(p, file, name, block, size) &&
                                          WriteAndClose(p, file, name, &kEndOfFileMark, 1)
                                    : WriteAndClose(p, file, name, block, size);
  if (!written) return RefuseTransfer(p, kWriteFailed);
  ShowMessage(p, Text(), ClosePrompt, EditorPosition(p));
}

}  // namespace pt
