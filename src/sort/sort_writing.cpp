// Writing the records in key order into numbered sorted files.
#include <array>
#include <deque>

#include "sort/sort_run.h"

namespace pt {

namespace {

// The address files of the run, each opened once and kept open while the
// records are written, so a record is found by its position instead of by
// reading its file from the start. When the system refuses another open
// the one opened longest ago is closed.
class RecordReaders {
 public:
  explicit RecordReaders(SortRun& run) : run_(run) {}
  ~RecordReaders() {
    for (int number : openOrder_) readers_[number].Close();
  }
  RecordReaders(const RecordReaders&) = delete;
  RecordReaders& operator=(const RecordReaders&) = delete;

  // The reader of address file `number`, or null after a reported failure.
  TextReader* Open(int number) {
    TextReader& reader = readers_[number];
    if (reader.IsOpen()) return &reader;
    const Text name = run_.SourceName(number);
    const uint32_t read = run_.bytesRead[number];
    const uint32_t bufferSize = read <= kWholeFileBufferLimit ? read : kRecordWindowSize;
    Byte code = reader.Open(run_.p.platform, name, bufferSize);
    // A system short of open files does not always say so (looking a name
    // up needs a directory opened too), so any refusal is tried again with
    // one file fewer open, down to none.
    while (code != kOk && !openOrder_.empty()) {
      readers_[openOrder_.front()].Close();
      openOrder_.pop_front();
      code = reader.Open(run_.p.platform, name, bufferSize);
    }
    if (!Succeeded(run_.p, code, name)) return nullptr;
    reader.AtEnd();  // fills the buffer from the start of the file
    openOrder_.push_back(number);
    return &reader;
  }

 private:
  SortRun& run_;
  std::array<TextReader, kLastFileNumber + 1> readers_;
  std::deque<int> openOrder_;
};

// Column 1 cleared, the whole line and its end written and counted.
Byte WriteClearedLine(SortRun& run, std::string& line) {
  if (!line.empty()) line[0] = ' ';
  run.BytesInFile += static_cast<uint32_t>(line.size()) + 2;
  line += kLineEnd;
  return run.files.TextOutputFile.WriteBytes(line);
}

// What the reading kept of a line, for its check.
std::string_view KeptPart(const std::string& line) {
  return std::string_view(line).substr(0, Text::kMaxLength);
}

// Reads the lines of one record again and writes them as they stand, however
// long; false after a reported failure. A record that is no longer where it
// was read, or no longer the same, is a failed read of its file.
bool CopyRecord(SortRun& run, TextReader& reader, const KeyNode& node) {
  Program& p = run.p;
  auto failed = [&](Byte code) {
    ReportDiskError(p, code, run.SourceName(node.sourceNumber));
    return false;
  };
  Byte code = reader.Seek(node.position);
  if (code != kOk) return failed(code);
  if (reader.AtEnd()) return failed(kReadFault);
  std::string& record = run.RecordLine;
  std::string& continuation = run.ContinuationLine;
  if ((code = reader.ReadWholeLine(record)) != kOk) return failed(code);
  ++run.writeLineReads;
  uint32_t check = LineCheckOf(KeptPart(record));
  const bool continued = node.hasContinuation && !reader.AtEnd();
  if (continued) {
    if ((code = reader.ReadWholeLine(continuation)) != kOk) return failed(code);
    ++run.writeLineReads;
    check = LineCheckOf(KeptPart(continuation), check);
  }
  if (check != node.lineCheck) return failed(kReadFault);
  code = WriteClearedLine(run, record);
  if (code == kOk && continued) code = WriteClearedLine(run, continuation);
  if (code == kOk) {
    run.BytesInFile += 2;
    code = run.files.TextOutputFile.WriteBytes(kLineEnd);
  }
  if (code == kOk) {
    run.files.TextOutputFile.MarkWholeRecord();
    ++run.recordsInTarget;
    return true;
  }
  ReportDiskError(p, code, run.TargetName());
  return false;
}

// The sorted file is full: the next one, on another disk if need be.
bool SwitchSortedFile(SortRun& run) {
  Program& p = run.p;
  const Byte closed = run.files.TextOutputFile.Close();
  run.targetCreated = false;  // it holds records
  if (!Succeeded(p, closed, run.TargetName())) return false;
  NoteFileClosed(p, run.TargetName(), run.recordsInTarget);
  if (!EnsureFreeSpace(p, run.TargetDirectory, Text("Writing .SRT file(s) "), false)) return false;
  ++run.TargetNumber;
  return CreateNextSortedFile(run);
}

}  // namespace

bool WriteSortedFiles(SortRun& run) {
  Program& p = run.p;
  RecordReaders readers(run);
  for (const KeyNode& node : run.keys.InOrder()) {
    TextReader* reader = readers.Open(node.sourceNumber);
    if (reader == nullptr) return false;
    if (UserInterrupted(p)) {
      ReportDiskError(p, run.files.TextOutputFile.Close(), run.TargetName());
      return false;
    }
    if (!CopyRecord(run, *reader, node)) return false;
    if (run.BytesInFile > FileSizeLimit && !SwitchSortedFile(run)) return false;
  }
  return true;
}

namespace {

// A sort that stops takes back the sorted file it began when no record went
// into it: it would only take the next sort's first number.
void RemoveSortedFileWithoutRecords(SortRun& run) {
  if (!run.targetCreated || run.recordsInTarget > 0) return;
  // Closed already by the report, or taken back: no further report.
  run.files.TextOutputFile.Close();
  run.p.platform.DeleteFile(run.TargetName());
  run.targetCreated = false;
}

}  // namespace

bool SortOnce(SortRun& run) {
  run.targetCreated = false;
  if (!SetUpSort(run) || !ReadAddressFiles(run) || !WriteSortedFiles(run)) {
    RemoveSortedFileWithoutRecords(run);
    run.keys.Discard();
    return false;
  }
  const bool closed = Succeeded(run.p, run.files.TextOutputFile.Close(), run.TargetName());
  run.keys.Discard();
  if (closed && IsScripted(run.p)) {
    // A script's sort of files without a record leaves no empty sorted file.
    if (run.recordsInTarget == 0)
      RemoveSortedFileWithoutRecords(run);
    else
      NoteFileClosed(run.p, run.TargetName(), run.recordsInTarget);
    NoteRunTotals(run.p, std::nullopt);
  }
  return closed;
}

}  // namespace pt
