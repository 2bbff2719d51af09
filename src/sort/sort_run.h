#pragma once
// One pass of the sort option, from the directory prompts to the last sorted
// file; each phase returns false when the option must start over (the
// failure has been shown and the files are closed by then).
#include <array>
#include <memory>

#include "address_output/address_output.h"
#include "sort/sort.h"

namespace pt {

inline constexpr uint32_t kSortBufferSize = 13839;
// The write phase keeps each address file open with a buffer that holds the
// whole file as it was read, so records are found again without reading. A
// file larger than the first size is read through the second, a window
// small enough for a read at every record.
inline constexpr uint32_t kWholeFileBufferLimit = 1u << 20;
inline constexpr uint32_t kRecordWindowSize = 4096;

struct SortRun {
  explicit SortRun(Program& program) : p(program) {}

  Program& p;
  // The address file read (TextInputFile) and the sorted file written
  // (TextOutputFile); a report closes them.
  RunFiles files;
  RunFilesLent lent{p, files};
  Text SourceDirectory;  // ends in a backslash
  Text TargetDirectory;  // ends in a backslash
  int SourceNumber = 1;
  int TargetNumber = 1;
  uint32_t LineCounter = 0;
  uint32_t BytesInFile = 0;
  // The sorted file this pass created and has open, and the records in it:
  // one a sort that stops leaves without a record is removed again.
  bool targetCreated = false;
  uint32_t recordsInTarget = 0;
  KeyList keys;
  // How many bytes of each address file the reading took, by number.
  std::array<uint32_t, kLastFileNumber + 1> bytesRead{};
  // Lines read while writing, for the check that each record costs at most
  // two.
  uint32_t writeLineReads = 0;
  // The lines of the record being copied, kept for the next record's room.
  std::string RecordLine, ContinuationLine;

  Text SourceName(int number) const { return SourceDirectory + NumberText(number) + ".ADR"; }
  Text SourceName() const { return SourceName(SourceNumber); }
  Text TargetName() const { return TargetDirectory + NumberText(TargetNumber) + ".SRT"; }
};

// The directory prompts, the free space, the first address file (opened as
// TextInputFile) and the first sorted file (created as TextOutputFile).
bool SetUpSort(SortRun& run);
// Reads the run of address files into the key list.
bool ReadAddressFiles(SortRun& run);
// Writes the records in key order, beginning further sorted files as needed.
bool WriteSortedFiles(SortRun& run);
// All three and the end; false to start over.
bool SortOnce(SortRun& run);

// Searches for one name with every attribute: 0 when it exists, kNoMoreFiles
// when it does not, else the code, reported.
Byte SearchName(Program& p, const Text& name);
// The same search for an address file of the run: a directory or a volume
// label under its name is no address file and counts as missing.
Byte SearchAddressFile(Program& p, const Text& name);
// Closes the address file and the sorted file, reporting a failure.
void CloseSortFiles(SortRun& run, const Text& inputName);
// The first number from run.TargetNumber on whose sorted file does not exist,
// created as TextOutputFile. False to start over.
bool CreateNextSortedFile(SortRun& run);

}  // namespace pt
