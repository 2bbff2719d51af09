// The first screens of the sort option: the two directories, the free space
// and the first files.
#include "sort/sort_run.h"

namespace pt {

namespace {

// Reads a directory name; empty means the root of the current drive, and the
// name always ends in a backslash. False when it cannot be searched, or
// after Esc.
bool EnterSortDirectory(SortRun& run, Text& directory, const Text& scripted) {
  if (IsScripted(run.p)) {
    directory = UpperCase(scripted);
  } else {
    const std::optional<Text> typed = EnterNameLine(run.p, 79);
    if (!typed) return false;
    directory = UpperCase(*typed);
  }
  if (directory.empty() || directory.back() != '\\') directory += "\\";
  const Text pattern = directory + "*.*";
  DirSearch search;
  DirEntryInfo found;
  const Byte code = run.p.platform.FindFirst(pattern, kAttrAll, search, found);
  ReportDiskError(run.p, code, pattern);
  return code == kOk || code == kNoMoreFiles;
}

void ShowRowAndWait(Program& p, std::string_view first, std::string_view second) {
  ClearArea(p);
  Write(p, TitlePrefix);
  Write(p, first);
  Write(p, second);
  Write(p, PressAnyKeyText);
  WaitAnyKey(p);
}

bool OpenFirstAddressFile(SortRun& run) {
  for (run.SourceNumber = 1; run.SourceNumber <= kLastFileNumber; ++run.SourceNumber) {
    const Byte code = SearchAddressFile(run.p, run.SourceName());
    if (code == kOk) {
      return Succeeded(
          run.p, run.files.TextInputFile.Open(run.p.platform, run.SourceName(), kSortBufferSize),
          run.SourceName());
    }
    if (code != kNoMoreFiles) return false;
  }
  NoteOptionFailure(run.p, run.SourceDirectory.str() + ": no address file 1.ADR to " +
                               std::to_string(kLastFileNumber) + ".ADR (code " +
                               std::to_string(kFileNotFound) + ")");
  if (!IsScripted(run.p)) ShowRowAndWait(run.p, "I RAN OUT OF .ADR FILES TO LOOK FOR  ", "");
  return false;
}

}  // namespace

Byte SearchName(Program& p, const Text& name) {
  DirSearch search;
  DirEntryInfo found;
  const Byte code = p.platform.FindFirst(name, kAttrAll, search, found);
  ReportDiskError(p, code, name);
  return code;
}

Byte SearchAddressFile(Program& p, const Text& name) {
  DirSearch search;
  DirEntryInfo found;
  Byte code = p.platform.FindFirst(name, kAttrAll, search, found);
  ReportDiskError(p, code, name);
  if (code == kOk && (found.attributes & (kAttrDirectory | kAttrVolumeLabel)) != 0)
    code = kNoMoreFiles;
  return code;
}

bool CreateNextSortedFile(SortRun& run) {
  for (; run.TargetNumber <= kLastFileNumber; ++run.TargetNumber) {
    const Byte code = SearchName(run.p, run.TargetName());
    if (code == kOk) continue;
    if (code != kNoMoreFiles) return false;
    run.BytesInFile = 0;
    // An entry that no search shows (a broken link, a fifo) takes its number
    // as a file does.
    const Byte created = run.files.TextOutputFile.Create(run.p.platform, run.TargetName(),
                                                         CreateMode::Exclusive, kSortBufferSize);
    if (created == kFileExists) continue;
    run.targetCreated = created == kOk;
    run.recordsInTarget = 0;
    return Succeeded(run.p, created, run.TargetName());
  }
  NoteOptionFailure(run.p, run.TargetDirectory.str() + ": every sorted file number from 1 to " +
                               std::to_string(kLastFileNumber) + " is taken (code " +
                               std::to_string(kWillNotOverwrite) + ")");
  if (!IsScripted(run.p)) ShowRowAndWait(run.p, "I CANNOT ", "CREATE ANOTHER .SRT FILE  ");
  CloseRunFiles(run.p);
  return false;
}

void CloseSortFiles(SortRun& run, const Text& inputName) {
  if (Succeeded(run.p, run.files.TextInputFile.Close(), inputName))
    ReportDiskError(run.p, run.files.TextOutputFile.Close(), run.TargetName());
}

bool SetUpSort(SortRun& run) {
  Program& p = run.p;
  ClearArea(p);
  Write(p, "Type in valid directory for ASCII .ADR file(s) and press enter or bksp to fix");
  WriteLineEnd(p);
  if (!EnterSortDirectory(run, run.SourceDirectory,
                          IsScripted(p) ? p.optionRun->directory : Text()))
    return false;
  BlankRow(p);
  WriteLineEnd(p);
  Write(p, "Type in valid directory for ASCII .SRT file(s) and press enter or bksp to fix");
  WriteLineEnd(p);
  Write(p, "{If disk swapping is desired, do it to the root directory of a differet drive}");
  WriteLineEnd(p);
  if (!EnterSortDirectory(run, run.TargetDirectory, IsScripted(p) ? p.optionRun->target : Text()))
    return false;
  if (!EnsureFreeSpace(p, run.TargetDirectory, std::nullopt, false)) return false;
  if (!OpenFirstAddressFile(run)) return false;
  run.TargetNumber = 1;
  if (!CreateNextSortedFile(run)) return false;
  run.LineCounter = 0;
  run.keys.Discard();
  WriteLineEnd(p);
  Write(p, "Sorting:");
  Write(p, PleaseWaitText);
  return true;
}

}  // namespace pt
