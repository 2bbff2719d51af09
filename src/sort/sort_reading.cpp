// Reading the run of address files into the key list.
#include "sort/sort_run.h"

namespace pt {

namespace {

// The list is full: nothing of it is kept.
void ShowListFull(SortRun& run) {
  run.keys.Discard();
  SavedPosition unused;
  ShowMessage(run.p, Text("I CANNOT COMPLETE SORT OPERATION"), ShowText | NewLine | WaitKey,
              unused);
  CloseSortFiles(run, run.SourceName());
}

// Closes the address file just read and opens the next number of the run.
// Sets `ended` when the run is over.
bool OpenNextFileOfTheRun(SortRun& run, bool& ended) {
  Program& p = run.p;
  run.bytesRead[run.SourceNumber] = p.files.TextInputFile.Position();
  if (!Succeeded(p, p.files.TextInputFile.Close(), run.SourceName())) return false;
  ended = true;
  if (run.SourceNumber >= kLastFileNumber) return true;
  ++run.SourceNumber;
  const Byte code = SearchAddressFile(p, run.SourceName());
  if (code == kNoMoreFiles) return true;
  if (code != kOk) return false;
  ended = false;
  run.LineCounter = 0;
  return Succeeded(p, p.files.TextInputFile.Open(p.platform, run.SourceName(), kSortBufferSize),
                   run.SourceName());
}

}  // namespace

bool ReadAddressFiles(SortRun& run) {
  Program& p = run.p;
  TextReader& input = p.files.TextInputFile;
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
    // Room for the record is asked for before its next line is read.
    if (!run.keys.HasRoom()) {
      ShowListFull(run);
      return false;
    }
    node.sourceNumber = static_cast<Byte>(run.SourceNumber);
    node.lineNumber = run.LineCounter;
    node.hasContinuation = line[0] != ' ';
    node.key = SortKeyOf(line);
    node.lineCheck = LineCheckOf(line.view());
    if (node.hasContinuation && !input.AtEnd()) {
      if (!Succeeded(p, input.ReadLine(line), name)) return false;
      ++run.LineCounter;
      node.lineCheck = LineCheckOf(line.view(), node.lineCheck);
    }
    if (!run.keys.Insert(node)) {
      ShowListFull(run);
      return false;
    }
  }
}

}  // namespace pt
