// ^KR and ^KW: a file read in at the cursor as the block, the block written
// out to a file or a device.
#include <cstring>

#include "editor/file_transfer.h"
#include "platform/ascii.h"

namespace pt {

namespace {

// Moves the text from the cursor line on up by size bytes, or back down.
void OpenGap(Program& p, uint16_t size) {
  EditorState& e = p.editor;
  std::memmove(TextAt(p, e.CurLineStart + size), TextAt(p, e.CurLineStart), e.TextEnd - e.CurLineStart + 1);
  e.TextEnd += size;
}

void CloseGap(Program& p, uint16_t size) {
  EditorState& e = p.editor;
  std::memmove(TextAt(p, e.CurLineStart), TextAt(p, e.CurLineStart + size), e.TextEnd - e.CurLineStart - size + 1);
  e.TextEnd -= size;
}

// Where a block appended to the open file goes: at its end, or, when its
// last byte is the end mark a saved text ends with, in the mark's place,
// with the mark written again after the block, so that the sorter, the
// generator and ^KL, which stop at the mark, see the block. Every step
// reported.
bool FindAppendPosition(Program& p, const Text& name, uint32_t& end, bool& endMarkAfter) {
  endMarkAfter = false;
  if (end == 0 || DeviceOf(name) != Device::None) return true;
  FileHandle file = p.files.BinaryInputFile;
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
  EditorState& e = p.editor;
  DirEntryInfo found;
  Byte searchCode = kOk;
  if (!StartReadingIn(p, "Confirm block read from disk (Y)es/(N)o?", "disk file to read block from", found,
                      searchCode))
    return;
  const Text& name = e.TransferFileName;
  if (searchCode != kOk) return RefuseTransfer(p, "FILE ACCESS ERROR OR FILE NOT FOUND");
  if (IsVolumeOrDirectory(found)) return RefuseTransfer(p, NotAFileText);
  const int64_t size = found.size;
  const int64_t freeBytes = BufferLimit - e.TextEnd;
  if (size <= 0 || size + 2 > freeBytes) return RefuseTransfer(p, NoRoomText);

  Write(p, PleaseWaitText);
  uint16_t gap = static_cast<uint16_t>(size + 2);
  const uint16_t tail = e.TextEnd - e.CurLineStart;  // the cursor line and after
  OpenGap(p, gap);
  uint32_t count = 0;
  if (!ReadWholeFile(p, name, TextAt(p, e.CurLineStart), gap, static_cast<uint32_t>(size), count)) {
    CloseGap(p, gap);
    return RefuseTransfer(p, "FILE ACCESS ERROR ENCOUNTERED WHEN READING BLOCK");
  }
  const uint16_t first = e.CurLineStart;
  // An end mark or a final line end read is no text: the gap gives it back.
  const uint16_t text = static_cast<uint16_t>(TextBytesOf(TextAt(p, first), count));
  if (text < size) {
    const uint16_t spare = static_cast<uint16_t>(size - text);
    std::memmove(TextAt(p, first + text), TextAt(p, static_cast<uint32_t>(first + size)),
                 static_cast<size_t>(e.TextEnd - first - size + 1));
    e.TextEnd -= spare;
    gap -= spare;
  }
  // The room is that of the lines the bytes become, not of the bytes.
  const uint16_t last = static_cast<uint16_t>(first + gap - 1);
  if (ConformedGrowth(p, first, last) > static_cast<uint32_t>(BufferLimit - e.TextEnd)) {
    CloseGap(p, gap);
    return RefuseTransfer(p, NoRoomText);
  }
  ConformText(p, first, last);

  // The lines read become the block; the old cursor line follows them.
  const uint16_t following = e.TextEnd - tail;
  e.BlockBegin = e.BlockEnd = first;
  e.BlockBeginLineNo = e.BlockEndLineNo = e.CurLineNo;
  uint16_t line = first;
  NextLine(p, line);
  while (line < following) {
    e.BlockEnd = line;
    ++e.BlockEndLineNo;
    const uint16_t before = line;
    NextLine(p, line);
    if (line == before) break;
  }

  ResetColumn(p);
  e.LineText = LineAt(p, e.CurLineStart);
  ShowMessage(p, Text(), ClosePrompt, EditorPosition(p));
  RedrawCursorRow(p);
  WriteChar(p, kCr);
  ShowStatus(p);
}

void WriteBlockToDisk(Program& p) {
  EditorState& e = p.editor;
  if (!CommitLine(p)) return;
  if (!ConfirmInPrompt(p, "Confirm block write to disk (Y)es/(N)o?")) return;
  if (!BlockMarked(p)) return RefuseTransfer(p, BlockNotMarkedText);
  const uint16_t blockLast = BlockLast(p);
  const uint32_t size = blockLast - e.BlockBegin + 1;
  DirEntryInfo found;
  const Byte searchCode = AskTransferFile(p, "disk file to write block to", found);
  const Text& name = e.TransferFileName;
  const int32_t freeSpace = FreeSpaceFor(p, name);
  // A block can be printed or thrown away, not shown.
  if (name == "CON") return RefuseTransfer(p, "I CANNOT SAVE A FILE TO THE SCREEN");
  if ((searchCode != kOk && searchCode != kNoMoreFiles) || freeSpace == -1)
    return RefuseTransfer(p, DiskAccessErrorText);
  const bool exists = searchCode == kOk;
  if (exists && IsUnwritable(found))
    return RefuseTransfer(p, WillNotModifyText);
  if (static_cast<int64_t>(size) > freeSpace) return RefuseTransfer(p, "BLOCK TOO LARGE TO SAVE TO DISK");

  constexpr std::string_view kWriteFailed = "FILE ACCESS ERROR ENCOUNTERED WHEN WRITING BLOCK";
  FileHandle& file = p.files.BinaryInputFile;
  bool endMarkAfter = false;
  if (exists) {
    if (!Succeeded(p, p.platform.OpenFile(name, OpenMode::ReadWrite, file), name))
      return RefuseTransfer(p, kWriteFailed);
    if (AskChoice(p, "\r\n(A)ppend/(O)verwrite file?", "AaOo") == 'A') {
      uint32_t end = 0;
      if (!Succeeded(p, p.platform.FileSize(file, end), name) ||
          !FindAppendPosition(p, name, end, endMarkAfter) ||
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
      if (!CloseTransferFile(p, name) ||
          !Succeeded(p, p.platform.CreateFile(name, CreateMode::Replace, file), name))
        return RefuseTransfer(p, kWriteFailed);
    }
  } else {
    // The name was free at the search; a file that appears since is kept.
    if (!Succeeded(p, p.platform.CreateFile(name, CreateMode::Exclusive, file), name))
      return RefuseTransfer(p, kWriteFailed);
  }
  Write(p, PleaseWaitText);
  const bool written =
      endMarkAfter
          ? WriteToTransferFile(p, name, TextAt(p, e.BlockBegin), size) &&
                WriteAndClose(p, name, &kEndOfFileMark, 1)
          : WriteAndClose(p, name, TextAt(p, e.BlockBegin), size);
  if (!written) return RefuseTransfer(p, kWriteFailed);
  ShowMessage(p, Text(), ClosePrompt, EditorPosition(p));
}

}  // namespace pt
