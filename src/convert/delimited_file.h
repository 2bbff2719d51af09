#pragma once
// Delimited files, CSV and TSV with a header row as spreadsheets write them,
// read by option C as address records: the text in any of the encodings
// users have, its rows and cells, the header names and the values they feed.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "convert/conversion_steps.h"

struct csv_parser;

namespace pt {

// --- The text: decoded to UTF-8 block by block.
enum class TextEncoding { Utf8, Utf8Marked, Utf16Le, Utf16Be, Windows1252 };

class Utf8Source {
 public:
  Utf8Source();
  ~Utf8Source();
  Utf8Source(const Utf8Source&) = delete;
  Utf8Source& operator=(const Utf8Source&) = delete;

  // Reads the open file through block: a byte-order mark decides the
  // encoding; without one the whole file is read once to see whether it is
  // valid UTF-8, else it is Windows-1252. Then the text starts again after
  // the mark. A result code.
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
// breaks as one space, every control as a space, other characters by their
// ASCII spelling or '?', at most 255 characters. Independent of the locale.
class ValueMaker {
 public:
  ValueMaker();
  ~ValueMaker();
  ValueMaker(const ValueMaker&) = delete;
  ValueMaker& operator=(const ValueMaker&) = delete;

  void Make(std::string_view cell, Text& value);
  // The characters of the values made so far that became '?'.
  uint32_t Replaced() const { return replaced_; }

 private:
  struct Unicode;
  void MakeFromUnicode(std::string_view cell, Text& value);
  void AppendSpelling(char32_t cp, Text& value);

  uint32_t replaced_ = 0;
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
  std::array<std::string_view, 8> names;  // compared as letters and digits, lower case
};
extern const std::array<MappedPlace, 10> MappedPlaces;

// The value a column of this header name feeds, or 0.
int ValueOfColumnName(std::string_view name);

// What the header row says: which column gives which value, and the names
// of the columns, as many as are kept for the screen.
struct ColumnMapping {
  struct Column {
    uint32_t column;
    int value;
    Text name;
  };
  std::vector<Column> mapped;  // in column order, one for each value at most
  uint32_t columnCount = 0;
  std::vector<Column> unused;  // the first of them (value 0)
  uint32_t unusedCount = 0;
  bool MapsAnAddressPlace() const;  // a value from 1 to 9
  const Column* ColumnOf(int value) const;
};

// The header row as a sink: fills a ColumnMapping.
class HeaderSink final : public CellSink {
 public:
  static constexpr size_t kNamesKept = 64;
  HeaderSink(ValueMaker& maker, ColumnMapping& mapping) : maker_(maker), mapping_(mapping) {}
  void BeginRow() override;
  void Cell(uint32_t column, std::string_view bytes) override;

 private:
  ValueMaker& maker_;
  ColumnMapping& mapping_;
};

// A data row as a sink: the mapped cells into the values of a record.
class RecordSink final : public CellSink {
 public:
  RecordSink(ValueMaker& maker, const ColumnMapping& mapping, ListRecord& record)
      : maker_(maker), mapping_(mapping), record_(record) {}
  void BeginRow() override;
  void Cell(uint32_t column, std::string_view bytes) override;

 private:
  ValueMaker& maker_;
  const ColumnMapping& mapping_;
  ListRecord& record_;
  size_t next_ = 0;  // the next mapped column to come
};

// A postal code of four digits with a state code beside it lost its leading
// zero in a spreadsheet: it gets it back (true).
bool RestorePostalZero(Text& postalCode, const Text& state);

// --- The option.
// A name ending in ".CSV" or ".TSV", in any case; tabs tells which.
bool IsDelimitedFileName(const Text& name, bool& tabs);
// Option C for a delimited file, from the target directory on.
// menuRow: the row of values cut, for the menu (ShowValuesCut).
Outcome ConvertDelimitedFile(Program& p, const Text& inputName, const DirEntryInfo& entry,
                             Text& menuRow);

}  // namespace pt
