// Reading the run of address files into the key list.
#include "address_record/address_record.h"
#include "sort/sort_run.h"

namespace pt {

namespace {

// The machine has no memory for another record: nothing of the list is kept.
void ShowListFull(SortRun& run) {
  run.keys.Discard();
  NoteOptionFailure(run.p, run.SourceName().str() + ": no memory for another record (code " +
                               std::to_string(kNotEnoughMemory) + ")");
  if (IsScripted(run.p)) {
    CloseSortFiles(run, run.SourceName());
    return;
  }
  SavedPosition unused;
  ShowMessage(run.p, Text("I CANNOT COMPLETE SORT OPERATION"), ShowText | NewLine | WaitKey,
              unused);
  CloseSortFiles(run, run.SourceName());
}

// Closes the address file just read and opens the next number of the run.
// Sets `ended` when the run is over.
bool OpenNextFileOfTheRun(SortRun& run, bool& ended) {
  Program& p = run.p;
  run.bytesRead[run.SourceNumber] = run.files.TextInputFile.Position();
  if (!Succeeded(p, run.files.TextInputFile.Close(), run.SourceName())) return false;
  ended = true;
  if (run.SourceNumber >= kLastFileNumber) return true;
  ++run.SourceNumber;
  const Byte code = SearchAddressFile(p, run.SourceName());
  if (code == kNoMoreFiles) return true;
  if (code != kOk) return false;
  ended = false;
  run.LineCounter = 0;
  return Succeeded(p, run.files.TextInputFile.Open(p.platform, run.SourceName(), kSortBufferSize),
                   run.SourceName());
}

// The fields of the line just read, counted over the whole line: one of
// more than the 255 characters kept is read again to its end.
int FieldsOnRecordLine(SortRun& run, const KeyNode& node, const Text& line) {
  if (line.size() < Text::kMaxLength) return FieldsOnLine(line.view());
  TextReader& input = run.files.TextInputFile;
  const uint32_t next = input.Position();
  int fields = FieldsOnLine(line.view());
  if (input.Seek(node.position) == kOk && input.ReadWholeLine(run.RecordLine) == kOk)
    fields = FieldsOnLine(run.RecordLine);
  // Back where the line ended; a failure shows at the next read.
  input.Seek(next);
  return fields;
}

}  // namespace

bool ReadAddressFiles(SortRun& run) {
  Program& p = run.p;
  TextReader& input = run.files.TextInputFile;
  Text line;
  Text name = run.SourceName();
  for (;;) {
    if (input.AtEnd()) {
      bool ended = false;
      if (!OpenNextFileOfTheRun(run, ended)) return false;
      if (ended) return true;
      name = run.SourceName();
      continue;
    }
    if (UserInterrupted(p)) {
      CloseSortFiles(run, name);
      return false;
    }
    KeyNode node;
    node.position = input.Position();
    if (!Succeeded(p, input.ReadLine(line), name)) return false;
    ++run.LineCounter;
    if (line.empty()) continue;
    node.sourceNumber = static_cast<Byte>(run.SourceNumber);
    node.lineNumber = run.LineCounter;
    node.key = SortKeyOf(line);
    node.lineCheck = LineCheckOf(line.view());
    // The next line goes with this one only when the two are a split
    // record; else it is read again as a record of its own.
    if (FieldsOnRecordLine(run, node, line) == kFieldsOnSplitRecordLine && !input.AtEnd()) {
      const uint32_t next = input.Position();
      Text nextLine;
      if (!Succeeded(p, input.ReadLine(nextLine), name)) return false;
      if (CanContinueRecord(nextLine.view())) {
        node.hasContinuation = true;
        ++run.LineCounter;
        node.lineCheck = LineCheckOf(nextLine.view(), node.lineCheck);
      } else if (!Succeeded(p, input.Seek(next), name)) {
        return false;
      }
    }
    if (!run.keys.Insert(node)) {
      ShowListFull(run);
      return false;
    }
  }
}

}  // namespace pt
