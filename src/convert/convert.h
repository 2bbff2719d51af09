#pragma once
// List conversion: ASCII "$M$" lists and dBase III files into numbered
// address files, with the record writer and the time estimate.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "address_output/address_output.h"
#include "address_record/address_record.h"
#include "settings/settings.h"

namespace pt {

inline constexpr int kListRecordValues = 20;
// What the 20 values of one record are charged to the memory pool.
inline constexpr uint32_t kRecordSlotsSize = 5120;

// The values 1 to 20 of one converted record, at indexes 0 to 19.
using ListRecord = std::array<Text, kListRecordValues>;

// How a record is laid out: the list layout leaves value 16 out; the dBase
// layout writes it and follows every record with an empty line.
enum class RecordLayout { List, Dbase };

// Writes one record to TextOutputFile on one line when it fits in 253
// characters, else split after value 9, and counts its bytes in BytesInFile.
// A line of the split form that would still be too long is cut to 253
// characters: first the characters of fields 4 to 12 that the address block
// does not print (never into the sort key), then the carried values, each
// from the line's last value backwards and no further than needed; each
// value cut counts in valuesCut. Returns the first failing write's code, or
// kOk. marker: column 1 of the record (0: a space, or "*" on a split
// record's first line, as a converted record always has).
Byte WriteListRecord(Program& p, AddressOutput& out, const ListRecord& record, RecordLayout layout,
                     Byte marker = 0);
// The same for values held elsewhere: each view's bytes are followed by
// room enough that kValueRoom bytes can be read from its start (a text's
// always are), so that the writer moves a short value in one piece.
inline constexpr size_t kValueRoom = 16;
using ListRecordValues = std::array<std::string_view, kListRecordValues>;
Byte WriteListRecord(Program& p, AddressOutput& out, const ListRecordValues& values,
                     RecordLayout layout);

// A record put together in its one-line form while its values are encoded:
// each value is written straight to its place on the line, in the order
// Order() gives, and the line goes to the file in one piece. A record whose
// line would be too long is written by WriteListRecord, split and cut.
class OneLineRecord {
 public:
  explicit OneLineRecord(RecordLayout layout);
  // The indexes (0 to 19) of the values in the order the line takes them.
  std::span<const uint8_t> Order() const;
  // Begins the next record.
  void Clear() {
    taken_ = 0;
    used_ = kLeadLength;
  }
  // Where the next value goes: room for Text::kMaxLength bytes.
  Byte* Next() { return bytes_.data() + used_; }
  // The value written at Next() is length bytes long.
  void Took(size_t length) {
    starts_[taken_++] = static_cast<uint16_t>(used_);
    used_ += length;
    bytes_[used_++] = ' ';
  }
  // Writes the record, once a value is taken for each of Order(), as
  // WriteListRecord does.
  Byte Write(Program& p, AddressOutput& out);

 private:
  static constexpr size_t kLeadLength = 2;  // the two characters before the first value

  RecordLayout layout_;
  size_t taken_ = 0, used_ = kLeadLength;
  std::array<uint16_t, kListRecordValues> starts_{};
  // Every value at its longest with its space, the line ends, and the room
  // WriteListRecord may read past a value.
  std::array<Byte, kLeadLength + kListRecordValues*(Text::kMaxLength + 1) + 4 + kValueRoom> bytes_;
};

// The hours, minutes and seconds that t hundredths of a second make.
struct EstimateFigures {
  uint32_t hours, minutes, seconds;
};
EstimateFigures EstimateOf(uint32_t hundredths);
// Shows the estimated conversion time and returns 'C' or 'Q'. The dBase
// converter writes a line end first on the cleared screen.
Byte ShowConversionEstimate(Program& p, uint32_t hundredths, bool lineEndFirst = false);

// --- The converters.
// Century digits no one can type: a two-digit year from 50 on gets 19, a
// lower one 20.
inline constexpr std::string_view kCenturyByYear = "..";

// Value 14 of a list record (already encoded), month/day/year, becomes
// day-MON-year; a two-digit year gets centuryDigits in front (or as
// kCenturyByYear says). A value that is
// not such a date is returned unchanged.
Text ConvertListDate(const Text& value, const Text& centuryDigits);
// The same in place: a value that is no such date stays as it is.
void ConvertListDateInPlace(Text& value, const Text& centuryDigits);
// Eight digits year, month, day become day-MON-year, written at to: its
// length (at most kDbaseDateLength), or 0 when field is no such date.
inline constexpr size_t kDbaseDateLength = 11;  // "31-DEC-2000"
size_t ConvertDbaseDateInto(std::string_view field, Byte* to);

// --- A spreadsheet (.CSV, .TSV) or vCard file (.VCF) read as address lines:
// the lines the address files option C makes of it would hold, joined, made
// record by record as they are read (no file is written, nothing shown).
bool IsImportedFileName(const Text& name);

class ImportedLines {
 public:
  explicit ImportedLines(Program& p);
  ~ImportedLines();
  ImportedLines(const ImportedLines&) = delete;
  ImportedLines& operator=(const ImportedLines&) = delete;

  // Opens the file and reads its header: kOk, a code for name, or
  // kFileNotFound with Refusal() when no column names a street or a city.
  // A record without a selection column gets defaultMarker in column 1.
  Byte Open(const Text& name, Byte defaultMarker);
  // The refused header's line for standard error; empty when none was.
  const std::string& Refusal() const { return refusal_; }
  // After kSettingRefused: the setting the records cannot be laid out with.
  const SettingRefusal& SettingRefused() const { return settingRefusal_; }
  // After a failed read: its line for standard error when the file is at
  // fault (a cell too long); empty when the code says it.
  const std::string& ReadFailure() const { return failure_; }
  // Its row for the report, before the file's name.
  Text ReadFailureRow() const;
  // False while a line is left, or a read failed (ReadLine then says so).
  bool AtEnd();
  Byte ReadLine(Text& line);
  Byte Close();
  // Tells standard error nothing (a quote left open): a pass that counts.
  void Quiet();

 private:
  struct Reading;
  Program& p_;
  std::unique_ptr<Reading> reading_;
  std::string refusal_;
  SettingRefusal settingRefusal_;
  std::string failure_;
  Byte pending_ = kOk;
  bool quiet_ = false;  // a read that failed
};

// Menu key C. Returns the row that counts the values cut to fit a line
// (empty when none were), which the menu shows once it is drawn again.
Text ConvertAsciiList(Program& p);
// Menu key D; the same.
Text ConvertDbaseFile(Program& p);

}  // namespace pt
