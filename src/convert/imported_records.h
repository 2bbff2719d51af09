#pragma once
// Records made from a spreadsheet's rows or a vCard file's cards, written as
// option C writes a list's, and the rows of counts the closing notice gives
// for them. The rows and the cards share one notice.
#include <optional>
#include <string>
#include <string_view>

#include "convert/convert.h"
#include "convert/countries.h"

namespace pt {

class Utf8Source;
class ValueMaker;

// The start of a conversion of a text file of records (a spreadsheet's, or
// vCards): the address output begun, the file opened for reading only, the
// record slots charged to the pool (slots holds them until the run ends),
// the text's encoding found and the stray bytes read as Windows-1252 where
// the text is mixed. False when the option starts over, the failure shown.
bool OpenImportedText(Program& p, const Text& inputName, AddressOutput& out,
                      std::optional<BudgetCharge>& slots, Utf8Source& source, Byte* block,
                      uint32_t blockSize, ValueMaker& maker);

class ImportedRecords {
 public:
  // unit: what a record comes from, in capitals ("ROW": a CSV row or a card).
  ImportedRecords(Program& p, AddressOutput& out, const ValueMaker& maker, std::string_view unit)
      : p_(p), out_(out), maker_(maker), unit_(unit) {}

  // The first address file, the line end a list whose first line is its
  // first record leaves, and the wait; in memory only the line end. False
  // after a report.
  bool Begin();
  // Finishes the record's values (state names to codes, postal zeros, the
  // stored words, the date) and writes it; number: its row's or card's,
  // for the notice. False after a report.
  // marker: column 1 of its line, 0 for the converters' own.
  bool Write(ListRecord& record, long number, bool hasAddress, const Text& centuryDigits,
             Byte marker = 0);
  // From now on each record is laid out for its country (value 20; blank:
  // the user's own). False when the home-country setting cannot be used,
  // the refusal shown and the run's files closed.
  bool LayOutCountries();
  bool LaysOutCountries() const { return countries_.has_value(); }
  // The same without a report: false with the refusal.
  bool LayOutCountries(SettingRefusal& refusal);
  // A selection column's value that is no known one, in number.
  void NoteUnknownSelection(long number) {
    if (unknownSelections_++ == 0) firstUnknownSelection_ = number;
  }
  // Bytes read as Windows-1252 so far, first seen in number when none were
  // before.
  void NoteStrayBytes(long number, uint32_t more = 0);

  long Records() const { return records_; }
  // "n RECORDS WRITTEN, FIRST FILE ..., LAST FILE ...", or none.
  std::string RecordsRow(std::string_view none) const;
  // The counts' rows of the notice, each within the screen.
  void WriteCountRows() const;
  // The same counts for the totals of a scripted run.
  void NoteScriptedCounts() const;

 private:
  uint32_t StrayBytes() const;

  Program& p_;
  AddressOutput& out_;
  const ValueMaker& maker_;
  std::string unit_;
  Text firstFile_;
  long records_ = 0;
  uint32_t zerosRestored_ = 0, stateNames_ = 0, strayBytes_ = 0;
  long withoutAddress_ = 0, firstWithoutAddress_ = 0, firstStray_ = 0;
  long unknownSelections_ = 0, firstUnknownSelection_ = 0;
  std::optional<CountryLayout> countries_;
};

}  // namespace pt
