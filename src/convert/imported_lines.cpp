// A spreadsheet's rows or a vCard file's cards read as the address lines
// option C would write for them, record by record as they are asked for:
// the same reading, values and record writing, into memory instead of
// numbered files, so a run holds one record's lines at a time.
#include <optional>

#include "convert/delimited_file.h"
#include "convert/imported_records.h"
#include "convert/vcard_file.h"
#include "convert/vcard_reader.h"

namespace pt {

namespace {
constexpr uint32_t kInputBlock = 32 * 1024;
constexpr int kDateValue = 14;
}  // namespace

struct ImportedLines::Reading {
  Reading(Program& program, const Text& inputName, bool isVcard, bool tabs)
      : p(program), name(inputName), vcard(isVcard), reader(source, tabs) {
    out.memory = &lines;
  }

  // Reads on until the next record's lines are in memory, or the end.
  Byte Fill() {
    while (at == lines.size() && !ended) {
      lines.clear();
      at = 0;
      const Byte code = vcard ? NextCards() : NextRow();
      if (code != kOk) return code;
    }
    return kOk;
  }

  Byte NextRow() {
    const RowRead read = reader.NextRow(*sink, mapping.columnCount);
    if (read == RowRead::End) {
      ended = true;
      if (!quiet) NoteOpenQuote(p, name, reader);
      return kOk;
    }
    if (read == RowRead::Failed) return FailureCode();
    const long row = records.Records() + 2;  // the header is row 1
    const bool hasAddress = sink->EndRow();
    Byte marker = defaultMarker;
    if (mapping.ColumnOf(kSelectionValue)) {
      bool known = true;
      marker = SelectionMarker(sink->Selection().view(), sink->Disk().view(), known);
    }
    records.Write(record, row, hasAddress, century, marker);
    return kOk;
  }

  // A read's code; a cell too long is bad data, with words of its own.
  Byte FailureCode() {
    if (reader.FailureCode() != kOk) return reader.FailureCode();
    cellTooLong = true;
    return kDataError;
  }

  // The cards one piece of the text ends, each into its record.
  Byte NextCards() {
    std::string_view piece;
    if (const Byte code = source.Next(piece); code != kOk) return code;
    cards.clear();
    if (piece.empty()) {
      ended = true;
      vcards.Finish(cards);
    } else {
      vcards.Add(piece, cards);
    }
    for (const Vcard& card : cards) {
      const long number = ++cardCount;
      const bool hasAddress = VcardRecordValues(card, values);
      for (size_t i = 0; i < values.size(); ++i) maker.Make(values[i], record[i]);
      records.NoteStrayBytes(number, card.strayBytes);
      records.Write(record, number, hasAddress, century, defaultMarker);
    }
    return kOk;
  }

  Program& p;
  Text name;
  bool vcard;
  Byte defaultMarker = '*';
  FileHandle file = kNoFile;
  std::vector<Byte> block = std::vector<Byte>(kInputBlock);
  Utf8Source source;
  DelimitedReader reader;
  ValueMaker maker;
  ColumnMapping mapping;
  std::optional<RecordSink> sink;
  VcardReader vcards;
  std::vector<Vcard> cards;
  std::array<std::string, 20> values;
  long cardCount = 0;
  Text century = Text::WithMax(2);
  ListRecord record;
  std::string lines;  // the record at hand's lines, as its file holds them
  size_t at = 0;
  bool ended = false;
  bool cellTooLong = false;
  bool quiet = false;
  AddressOutput out;
  ImportedRecords records{p, out, maker, "ROW"};
};

bool IsImportedFileName(const Text& name) {
  bool tabs = false;
  return IsDelimitedFileName(name, tabs) || IsVcardFileName(name);
}

ImportedLines::ImportedLines(Program& p) : p_(p) {}
ImportedLines::~ImportedLines() { Close(); }

Byte ImportedLines::Open(const Text& name, Byte defaultMarker) {
  Close();
  refusal_.clear();
  bool tabs = false;
  const bool delimited = IsDelimitedFileName(name, tabs);
  reading_ = std::make_unique<Reading>(p_, name, !delimited, tabs);
  Reading& r = *reading_;
  r.defaultMarker = defaultMarker;
  r.quiet = quiet_;
  // Only read, as option C reads it.
  if (const Byte code = p_.platform.OpenFile(name, OpenMode::Read, r.file); code != kOk) {
    r.file = kNoFile;
    return code;
  }
  if (const Byte code = r.source.Open(p_.platform, r.file, r.block.data(), kInputBlock);
      code != kOk)
    return code;
  r.maker.ReadStrayBytesAs1252(r.source.Encoding() == TextEncoding::Utf8Mixed);
  if (delimited) {
    const RowRead read = MapHeaderRow(p_.platform, r.reader, r.maker, r.mapping);
    if (read == RowRead::Failed) return r.FailureCode();
    if (read != RowRead::Row || !r.mapping.MapsStreetOrCity()) {
      refusal_ = HeaderRefusalLine(name);
      return kFileNotFound;
    }
    if (MapsCountry(r.mapping) && !r.records.LayOutCountries(settingRefusal_))
      return kSettingRefused;
    // Two-digit years get the century a scripted conversion gives them.
    if (r.mapping.ColumnOf(kDateValue)) r.century = Text(kCenturyByYear);
    r.sink.emplace(r.maker, r.mapping, r.record);
  } else if (!r.records.LayOutCountries(settingRefusal_)) {  // a card names its country
    return kSettingRefused;
  }
  r.records.Begin();
  return kOk;
}

bool ImportedLines::AtEnd() {
  if (!reading_ || pending_ != kOk) return pending_ == kOk;
  pending_ = reading_->Fill();
  if (pending_ != kOk && reading_->cellTooLong) failure_ = CellTooLongLine(reading_->name);
  return pending_ == kOk && reading_->at == reading_->lines.size();
}

Byte ImportedLines::ReadLine(Text& line) {
  line.clear();
  if (pending_ != kOk) return pending_;
  if (!reading_) return kReadFault;
  if (const Byte code = reading_->Fill(); code != kOk) {
    if (reading_->cellTooLong) failure_ = CellTooLongLine(reading_->name);
    return pending_ = code;
  }
  Reading& r = *reading_;
  const std::string_view rest = std::string_view(r.lines).substr(r.at);
  const size_t end = rest.find(kLineEnd);
  const std::string_view found = rest.substr(0, end);
  line = Text(found.substr(0, Text::kMaxLength));
  r.at += end == std::string_view::npos ? rest.size() : end + kLineEnd.size();
  return kOk;
}

void ImportedLines::Quiet() {
  quiet_ = true;
  if (reading_) reading_->quiet = true;
}

Text ImportedLines::ReadFailureRow() const {
  return Text("A CELL OF MORE THAN ") + NumberText(static_cast<long>(kLongestCell)) +
         " BYTES (A QUOTE NOT CLOSED?) IN THE FILE NAMED ";
}

Byte ImportedLines::Close() {
  pending_ = kOk;
  failure_.clear();
  if (!reading_) return kOk;
  const FileHandle file = reading_->file;
  reading_.reset();
  if (file == kNoFile) return kOk;
  return p_.platform.CloseFile(file);
}

}  // namespace pt
