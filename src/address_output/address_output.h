#pragma once
// What the converters and the sorter share: the introduction and its start
// over, the target directory, free space on the target drive, the numbered
// address files and the user interrupt.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "packed/packed.h"

namespace pt {

// An address file is closed after the record that takes it above this size.
inline constexpr uint32_t FileSizeLimit = 24000;
// Bytes that must be free on the target drive before an address file is begun.
inline constexpr int32_t MinimumFreeSpace = 30000;
// The line buffer of the list and of the address files.
inline constexpr uint32_t kConvertBufferSize = 13839;
inline constexpr int kLastFileNumber = 255;
// The longest line an address file is written with: the editor keeps longer
// lines as two, and the generator and the sorter read only 255 characters.
inline constexpr int kLongestAddressFileLine = 253;

// Clears the screen, shows the option's introduction and asks Y or N; a Y
// runs one pass, with found names kept (Platform::KeepFoundNames), and a
// pass that returns false starts over from the introduction, unless Esc
// left one of its names: then the option ends.
void RunFromIntroduction(Program& p, const PackedText& introduction,
                         const std::function<bool()>& pass);

// The numbered address files of one conversion run.
struct AddressOutput {
  Text OutputDirectory;  // ends in a backslash
  int FileCounter = 1;   // 1-255
  // Bytes written to the open address file; every line end counts 2. Wider
  // than 16 bits so that a long heading copied into the first file cannot
  // wrap the count and keep the file from being closed.
  uint32_t BytesInFile = 0;
  // Values and copied lines cut so that no line is longer than
  // kLongestAddressFileLine.
  uint32_t valuesCut = 0;
  // Records written in the whole run, and whether its first address file
  // was created.
  uint32_t recordsWritten = 0;
  bool fileCreated = false;
  // recordsWritten when the open address file was begun.
  uint32_t recordsBeforeFile = 0;

  // The run's input and its open address file (TextOutputFile).
  RunFiles files;
  // Set, the records go here instead, as the files would hold them, and no
  // file is made (the generator reads a spreadsheet as it converts it).
  std::string* memory = nullptr;

  // OutputDirectory, FileCounter in decimal, ".ADR".
  Text FileName() const;
  // One whole record's bytes into the open address file, or the memory.
  Byte PutRecord(std::string_view bytes) {
    if (memory != nullptr) {
      memory->append(bytes);
      ++recordsWritten;
      return kOk;
    }
    const Byte code = files.TextOutputFile.WriteBytes(bytes);
    if (code == kOk) {
      files.TextOutputFile.MarkWholeRecord();
      ++recordsWritten;
    }
    return code;
  }
};

// Asks for the directory of the address files and checks that it can be
// searched. An empty answer is the root of the current drive; the result
// always ends in a backslash. False when a search failure was reported, or
// after Esc.
bool EnterOutputDirectory(Program& p, Text& outputDirectory);

// The start of a conversion's output: the directory asked for, the screen
// cleared, the free space there made sure of (clearBeforePrompt as for
// EnsureFreeSpace) and the numbering begun at 1. False to start over.
bool BeginAddressOutput(Program& p, AddressOutput& out, bool clearBeforePrompt);

// Repeats until the drive of targetDirectory has MinimumFreeSpace bytes free
// (true) or the user gives up with Q or the drive is invalid (false). With a
// progress text, a C answer writes it followed by " please wait...".
bool EnsureFreeSpace(Program& p, const Text& targetDirectory,
                     const std::optional<Text>& progressText, bool clearBeforePrompt);

// Creates the first free address file from FileCounter upward as
// TextOutputFile; existing numbers are skipped. False when a failure was
// reported or every number up to 255 is taken (that row is shown, a key
// waited for and the run's files closed).
bool OpenNextAddressFile(Program& p, AddressOutput& out);

// A run that starts over before its first record removes the address file
// it created, which holds nothing or only copied heading lines: such a file
// would only take a number. Closes the file first if it is still open.
void RemoveFileWithoutRecords(Program& p, AddressOutput& out);

// Closes the full address file and begins the next one, asking for another
// disk when the drive runs short. False means start over; the run's files
// are closed then.
bool SwitchAddressFile(Program& p, AddressOutput& out);

// A name as DOS would spell it in full: drive, the path from the root,
// "." and ".." taken ("OUT/1.ADR" in C:\LISTS is C:\LISTS\OUT\1.ADR).
std::string FullDosName(Program& p, const Text& name);
// A scripted run's line for a file it has closed ("C:\OUT\1.ADR 212
// RECORDS", the name in full), counted in its totals; nothing in the menu.
void NoteFileClosed(Program& p, const Text& name, uint32_t records);
// A scripted run's closing line of counts (valuesCut only for a
// conversion).
void NoteRunTotals(Program& p, const std::optional<uint32_t>& valuesCut);

// True when the user has typed a key to stop a long operation: the waiting
// keys are dropped, "User interrupt! " is shown and a key is waited for; the
// caller closes its files and starts over. Keys typed ahead on a stream are
// answers, never an interruption. Asked before each step: the common answer
// costs no call.
bool UserInterruptedIfKeyWaits(Program& p);
inline bool UserInterrupted(Program& p) {
  return p.platform.KeyMayBeWaiting() && UserInterruptedIfKeyWaits(p);
}

}  // namespace pt
