#pragma once
// Delimited files, CSV and TSV with a header row as spreadsheets write them,
// read by option C as address records: the text in any of the encodings
// users have, its rows and cells, the header names and the values they feed.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "convert/conversion_steps.h"

struct csv_parser;

namespace pt {

// --- The text: decoded to UTF-8 block by block.
// Utf8Mixed: UTF-8 with bytes outside its sequences, handed on as read for
// ValueMaker to read those bytes as Windows-1252.
enum class TextEncoding {
  Utf8,
  Utf8Marked,
  Utf8Mixed,
  Utf16Le,
  Utf16Be,
  Utf32Le,
  Utf32Be,
  Windows1252
};

class Utf8Source {
 public:
  Utf8Source();
  ~Utf8Source();
  Utf8Source(const Utf8Source&) = delete;
  Utf8Source& operator=(const Utf8Source&) = delete;

  // Reads the open file through block: a byte-order mark decides the
  // encoding; without one the whole file is read once to see whether it is
  // valid UTF-8, UTF-8 with stray bytes (at least one valid multi-byte
  // sequence), else Windows-1252. Then the text starts again after the
  // mark. A result code.
  Byte Open(Platform& platform, FileHandle handle, Byte* block, uint32_t blockSize);
  TextEncoding Encoding() const { return encoding_; }
  // The next piece of the text as valid UTF-8 (an invalid sequence of a
  // marked UTF-8 file, or of UTF-16, as U+FFFD); empty at the end. The piece
  // lasts until the next call. A result code.
  Byte Next(std::string_view& piece);

 private:
  struct Converter;
  Byte ReadBlock(uint32_t& done);
  Byte FindEncoding();

  Platform* platform_ = nullptr;
  FileHandle handle_ = kNoFile;
  Byte* block_ = nullptr;
  uint32_t blockSize_ = 0;
  uint32_t markLength_ = 0;
  TextEncoding encoding_ = TextEncoding::Utf8;
  bool ended_ = false;
  bool rawUtf8_ = false;  // valid UTF-8: handed on as read
  std::unique_ptr<Converter> converter_;
};

// --- Cells into values.
// A cell (UTF-8) becomes what a list line would hold: code page 437, line
// breaks as one space, every control as a space, at most 255 characters.
// The next character of bytes from at, read as UTF-8, where a byte outside
// a valid sequence is its Windows-1252 character (stray then true); at moves
// past it. How a text without a mark that is not all UTF-8 is read.
char32_t NextMixedCharacter(std::string_view bytes, size_t& at, bool& stray);

// A value is in capitals: other scripts in Latin letters, upper-cased, then
// the code page's letters as such, the rest by their ASCII spelling or '?'.
// A header name is kept as typed. Independent of the locale.
class ValueMaker {
 public:
  ValueMaker();
  ~ValueMaker();
  ValueMaker(const ValueMaker&) = delete;
  ValueMaker& operator=(const ValueMaker&) = delete;

  void Make(std::string_view cell, Text& value, bool capitals = true);
  // The characters of the values made so far that became '?'.
  uint32_t Replaced() const { return replaced_; }
  // A byte outside a valid UTF-8 sequence is read as Windows-1252 (and
  // counted) rather than as U+FFFD.
  void ReadStrayBytesAs1252(bool on) { strayBytesAs1252_ = on; }
  uint32_t StrayBytes() const { return strayBytes_; }

 private:
  struct Unicode;
  void MakeFromUnicode(std::string_view cell, Text& value, bool capitals);
  void Decode(std::string_view bytes);
  void Capitalise(const char16_t*& text, int32_t& length);
  void OpenUnicode();
  void AppendCharacters(const char16_t* text, int32_t length, Text& value);
  bool AppendLatinWord(std::string_view word, Text& value);
  static constexpr char32_t kLatinBlocksEnd = 0x250;
  void AppendSpelling(char32_t cp, Text& value);

  struct MadeWord {
    std::string bytes;
    uint32_t replaced, strays;
  };
  static constexpr size_t kLongestKeptWord = 64, kWordsKept = 8192;
  std::unordered_map<std::string, MadeWord> madeWords_;
  Text word_;

  uint32_t replaced_ = 0;
  bool strayBytesAs1252_ = false;
  uint32_t strayBytes_ = 0;
  std::unique_ptr<Unicode> unicode_;  // opened for the first cell beyond ASCII
};

// --- Rows and cells.
class CellSink {
 public:
  virtual void BeginRow() = 0;
  // Cells come in the order of their columns, counted from 0.
  virtual void Cell(uint32_t column, std::string_view bytes) = 0;

 protected:
  ~CellSink() = default;
};

// Cells longer than this stop the reading: a quote left open, most often.
inline constexpr size_t kLongestCell = 1 << 20;

enum class RowRead { Row, End, Failed };

class DelimitedReader {
 public:
  // tabs: a TSV file; otherwise a first line "sep=X" names the delimiter,
  // else the header row's commas and semicolons outside quotes decide.
  DelimitedReader(Utf8Source& source, bool tabs);
  ~DelimitedReader();
  DelimitedReader(const DelimitedReader&) = delete;
  DelimitedReader& operator=(const DelimitedReader&) = delete;

  // Reads on to the end of the next row that has a cell not blank among its
  // first columnLimit columns; its cells have gone to sink then. Rows of
  // blank cells are passed over.
  RowRead NextRow(CellSink& sink, uint32_t columnLimit);
  // After Failed: the read's result code, or kOk for a cell too long.
  Byte FailureCode() const { return readCode_; }
  // After End: the line on which a quote left open at the end of the text
  // opened (0 when none was), and how many lines it took to the end. The
  // row it began went to the sink unfinished and is no record.
  uint32_t OpenQuoteLine() const { return openQuoteLine_; }
  uint32_t OpenQuoteLines() const { return openQuoteLines_; }
  char Delimiter() const { return static_cast<char>(delimiter_); }

 private:
  Byte Start();
  static void OnCell(void* bytes, size_t length, void* self);
  static void OnRowEnd(int terminator, void* self);
  void CountLines(std::string_view piece);  // piece: what was just parsed

  Utf8Source& source_;
  bool tabs_;
  bool started_ = false, sourceEnded_ = false, finished_ = false;
  unsigned char delimiter_ = ',';
  std::unique_ptr<csv_parser> parser_;
  std::string head_;  // the first part of the text, looked at for the delimiter
  std::string_view pending_;
  CellSink* sink_ = nullptr;
  uint32_t columnLimit_ = 0, column_ = 0;
  bool rowBegun_ = false, rowBlank_ = true, rowDone_ = false;
  bool cellTooLong_ = false;
  Byte readCode_ = kOk;
  // Lines of the text, counted from 1 (CR LF is one line end): where the
  // next byte fed to the parser stands, where the piece being parsed began,
  // and where the cell being read began.
  uint32_t line_ = 1, pieceLine_ = 1, cellLine_ = 1;
  bool endedAtLineEnd_ = false, endedAtCr_ = false;
  uint32_t openQuoteLine_ = 0, openQuoteLines_ = 0;
};

// --- Header names to values.
// The address places a header can feed, in the order they are shown.
struct MappedPlace {
  int value;  // of a ListRecord, 1-20
  std::string_view label;
};
extern const std::array<MappedPlace, 11> MappedPlaces;

// What a header name says: the value its column feeds (0: none), whether it
// is a full name (fed to value 9 only without both given and family name),
// and the address group it belongs to: the prefix before an address place
// ("address 1", "business", "home", ...), empty for none.
struct ColumnName {
  int value = 0;
  bool fullName = false;
  std::string group;
};
// Compared as letters and digits in lower case, accents dropped, ß as ss.
ColumnName ValueOfColumnName(std::string_view name);
// A name as compared: letters and digits in lower case, marks dropped, ß as
// ss; the name is what ValueMaker made of a cell (code page 437).
std::string NormalName(std::string_view name);
// The street and city names a header must have one of, for the refusal.
std::vector<std::string_view> StreetAndCityNames();
std::vector<std::string_view> AddressGroupPrefixes();
std::vector<std::string_view> AddressGroupSuffixes();

// What the header row says: which column gives which value, and the names
// of the columns, as many as are kept for the screen.
struct ColumnMapping {
  struct Column {
    uint32_t column;
    int value;
    Text name;
    uint32_t group = 0;  // 0: the address columns without a prefix
    bool fullName = false;
  };
  // In column order: one column for each value, for the address places one
  // in each group (street 2 may have several, joined).
  std::vector<Column> mapped;
  uint32_t columnCount = 0;
  std::vector<Column> unused;  // the first of them (value 0)
  uint32_t unusedCount = 0;
  std::vector<std::string> groups;  // by number; group 0 is ""
  // The names of the first columns, as the screen shows them.
  std::vector<std::string> names;
  // The header's cells as the remembered mappings key them: decoded, parted
  // by tabs; empty when the row is too long to be remembered.
  std::string header;
  bool remembered = false;  // the mapping chosen for this header before

  // After the header row: the full-name rule, one column a place.
  void Finish();
  std::string_view NameOf(uint32_t column) const {
    return column < names.size() ? std::string_view(names[column]) : std::string_view();
  }
  // The user's choice for a place (of group, for an address place): column,
  // or none. Any column it fed before no longer feeds it.
  void ChooseColumn(int value, uint32_t group, std::optional<uint32_t> column);
  // After a change of mapped: in column order, unused made again.
  void Rebuild();
  bool MapsStreetOrCity() const;  // a street line or a city in some group
  // The group whose columns the screen shows: the first with a street or a
  // city.
  uint32_t ShownGroup() const;
  // The column of a value: for an address place, the shown group's.
  const Column* ColumnOf(int value) const;
  const Column* ColumnOf(int value, uint32_t group) const;
};

// Columns beyond a record's values: the selection marker, the disk size,
// and a PO box number (joined to line 4 as "PO BOX n"). The country is
// value 20, carried, and lays the record out for its country.
inline constexpr int kSelectionValue = 21, kDiskValue = 22, kPoBoxValue = 23;
inline constexpr int kCountryValue = 20;
inline bool IsAddressGroupValue(int value) {
  return (value >= 2 && value <= 6) || value == kPoBoxValue || value == kCountryValue;
}

// Column 1 of a record from a selection column's value and a disk column's
// (both as made by ValueMaker): a marker character as it stands; yes, y, x,
// 1, true "*"; no, n, 0, false or empty a space; else a space and known is
// false. A selected record's marker becomes "~" for a 3.5-inch disk, "|"
// for a 5.25-inch one.
Byte SelectionMarker(std::string_view selection, std::string_view disk, bool& known);

// The header row as a sink: fills a ColumnMapping (Finish it after).
class HeaderSink final : public CellSink {
 public:
  static constexpr size_t kNamesKept = 64;
  // The names the user can choose by number with theirs shown, and the
  // longest header that is remembered.
  static constexpr size_t kColumnNamesKept = 4096, kLongestHeader = 32 * 1024;
  HeaderSink(ValueMaker& maker, ColumnMapping& mapping) : maker_(maker), mapping_(mapping) {}
  void BeginRow() override;
  void Cell(uint32_t column, std::string_view bytes) override;

 private:
  ValueMaker& maker_;
  ColumnMapping& mapping_;
  bool headerKept_ = true;
};

// A data row as a sink: the mapped cells into the values of a record.
class RecordSink final : public CellSink {
 public:
  RecordSink(ValueMaker& maker, const ColumnMapping& mapping, ListRecord& record);
  void BeginRow() override;
  void Cell(uint32_t column, std::string_view bytes) override;
  // After the row's cells: the first group with a street or a city gives
  // the record its address; false when none has.
  bool EndRow();
  const Text& Selection() const { return selection_; }
  const Text& Disk() const { return disk_; }

 private:
  void Take(const ColumnMapping::Column& c, std::string_view bytes);
  ValueMaker& maker_;
  const ColumnMapping& mapping_;
  ListRecord& record_;
  size_t next_ = 0;                // the next mapped column to come
  std::vector<Text> groupValues_;  // six a group: values 2 to 6, the PO box
  Text cell_, selection_, disk_;
};

// A postal code of three or four digits (or ZIP+4) with a US state or
// territory code beside it lost its leading zeros in a spreadsheet: it gets
// them back (true).
bool RestorePostalZero(Text& postalCode, const Text& state);
// A US state or territory written out ("New York", any case) becomes its
// code (true).
bool StateNameToCode(Text& state);

// Whether a column gives the records their countries (they are laid out
// for them then).
bool MapsCountry(const ColumnMapping& mapping);
// The one way to a delimited file's mapping: the header row next in reader
// read into mapping, which is finished unless the read failed (Row: a
// header; End: no row at all): by the columns the user chose for the same
// header before when they still fit it, else by its names.
RowRead MapHeaderRow(Platform& platform, DelimitedReader& reader, ValueMaker& maker,
                     ColumnMapping& mapping);
// A cell longer than kLongestCell, for standard error.
std::string CellTooLongLine(const Text& inputName);
// A header refused, for standard error: "NAME: no column names a street or
// a city (code 2)".
std::string HeaderRefusalLine(const Text& inputName);
// A quote still open at the end of the file took every line after it into
// one cell: the words for it, and their line on standard error (none when
// every quote was closed).
std::string OpenQuoteWords(const DelimitedReader& reader);
void NoteOpenQuote(Program& p, const Text& inputName, const DelimitedReader& reader);
// --- The mapping a file is converted with, and the user's changes of it.
// The columns the user chose for mapping's header before (in the settings
// folder's "mappings") in its place when they still fit it: true then.
bool ApplyRememberedMapping(Platform& platform, ColumnMapping& mapping);
// Keeps the mapping for the next file with its header; a failure is one
// line on standard error.
void RememberColumnMapping(Platform& platform, const ColumnMapping& mapping);
// The remembered file's parts: a header cell added to a key being built
// (the cells parted by tabs), the line's key of a header, the value of a
// mapping ("1:9 3:2/1": column from 1, value, group when not 0), and a
// value applied to the mapping of its header (false: it does not fit,
// nothing changed).
void AppendMappingKeyCell(std::string& header, std::string_view cell);
std::string MappingKey(std::string_view header);
std::string MappingValue(const ColumnMapping& mapping);
bool ApplyMappingValue(std::string_view value, ColumnMapping& mapping);

// The row of a place on the mapping screen, at most width characters: its
// label, then the numbers and the names of its columns in group (for line
// 4 with withPoBox, the PO box column that follows its street lines).
std::string MappedPlaceRow(const ColumnMapping& mapping, const MappedPlace& place, uint32_t group,
                           size_t width, bool withPoBox);
// Walks the places of the screen whose question stands on row: each in turn
// on that row with its column, a number typed changes it (0: none, Enter
// alone keeps it; for line 4 the number replaces the PO box too), the row
// above it saying so.
void WalkMappedPlaces(Program& p, ColumnMapping& mapping, int row);

// --- The option.
// A name ending in ".CSV" or ".TSV", in any case; tabs tells which.
bool IsDelimitedFileName(const Text& name, bool& tabs);
// Option C for a delimited file, from the target directory on.
// menuRow: the row of values cut, for the menu (ShowValuesCut).
Outcome ConvertDelimitedFile(Program& p, const Text& inputName, const DirEntryInfo& entry,
                             Text& menuRow);

}  // namespace pt
