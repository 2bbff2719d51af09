#pragma once
// List conversion: ASCII "$M$" lists and dBase III files into numbered
// address files, and the output side they share with the sorter (target
// directory, free space on the target drive, numbered files, the record
// writer, the time estimate and the user interrupt).
#include <array>
#include <cstdint>
#include <optional>

#include "console/console.h"

namespace pt {

// An address file is closed after the record that takes it above this size.
inline constexpr uint32_t FileSizeLimit = 24000;
// Bytes that must be free on the target drive before an address file is begun.
inline constexpr int32_t MinimumFreeSpace = 30000;
// The line buffer of the list and of the address files.
inline constexpr uint32_t ConvertBufferSize = 13839;
inline constexpr int LastFileNumber = 255;
inline constexpr int ListRecordValues = 20;
// What the 20 values of one record are charged to the memory pool.
inline constexpr uint32_t RecordSlotsSize = 5120;

// The values 1 to 20 of one converted record, at indexes 0 to 19.
using ListRecord = std::array<Text, ListRecordValues>;

// The numbered address files of one conversion run.
struct AddressOutput {
  Text OutputDirectory;  // ends in a backslash
  int FileCounter = 1;   // 1-255
  // Bytes written to the open address file; every line end counts 2. Wider
  // than 16 bits so that a long heading copied into the first file cannot
  // wrap the count and keep the file from being closed.
  uint32_t BytesInFile = 0;

  // OutputDirectory, FileCounter in decimal, ".ADR".
  Text FileName() const;
};

// How a record is laid out: the list layout leaves value 16 out; the dBase
// layout writes it and follows every record with an empty line.
enum class RecordLayout { List, Dbase };

// Writes the carriage return, a blank row and a carriage return, which leaves
// the cursor at column 1 of a blank row.
void WipeRow(Program& p);

// Asks for the directory of the address files and checks that it can be
// searched. An empty answer is the root of the current drive; the result
// always ends in a backslash. False when a search failure was reported.
bool EnterOutputDirectory(Program& p, Text& outputDirectory);

// Repeats until the drive of targetDirectory has MinimumFreeSpace bytes free
// (true) or the user gives up with Q or the drive is invalid (false). With a
// progress text, a C answer writes it followed by " please wait...".
bool EnsureFreeSpace(Program& p, const Text& targetDirectory,
                     const std::optional<Text>& progressText, bool clearBeforePrompt);

// Creates the first free address file from FileCounter upward as
// TextOutputFile; existing numbers are skipped. False when a failure was
// reported or every number up to 255 is taken (that row is shown, a key
// waited for and the shared files closed).
bool OpenNextAddressFile(Program& p, AddressOutput& out);

// Closes the full address file and begins the next one, asking for another
// disk when the drive runs short. False means start over; the shared files
// are closed then.
bool SwitchAddressFile(Program& p, AddressOutput& out);

// Writes one record to TextOutputFile on one line when it fits in 253
// characters, else split after value 9, and counts its bytes in BytesInFile.
// Returns the first failing write's code, or kOk.
Byte WriteListRecord(Program& p, AddressOutput& out, const ListRecord& record,
                     RecordLayout layout);

// The hours, minutes and seconds that t hundredths of a second make.
struct EstimateFigures {
  uint32_t hours, minutes, seconds;
};
EstimateFigures EstimateOf(uint32_t hundredths);
// Shows the estimated conversion time and returns 'C' or 'Q'. The dBase
// converter writes a line end first on the cleared screen.
Byte ShowConversionEstimate(Program& p, uint32_t hundredths, bool lineEndFirst = false);

// True when the user has typed a key to stop a long operation: the waiting
// keys are dropped, "User interrupt! " is shown and a key is waited for; the
// caller closes its files and starts over. Keys typed ahead on a stream are
// answers, never an interruption.
bool UserInterrupted(Program& p);

// --- The converters.
// Value 14 of a list record (already encoded), month/day/year, becomes
// day-MON-year; a two-digit year gets centuryDigits in front. A value that is
// not such a date is returned unchanged.
Text ConvertListDate(const Text& value, const Text& centuryDigits);
// Eight digits year, month, day become day-MON-year; anything else is
// returned unchanged.
Text ConvertDbaseDate(const Text& field);

// Menu key C.
void ConvertAsciiList(Program& p);
// Menu key D.
void ConvertDbaseFile(Program& p);

}  // namespace pt
