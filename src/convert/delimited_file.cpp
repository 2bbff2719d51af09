// Menu key C for a CSV or TSV file: its header row is read and mapped onto
// the values of a list record, shown, and every data row written as option C
// writes a list record.
#include "convert/delimited_file.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "convert/imported_records.h"
#include "platform/ascii.h"

namespace pt {

namespace {

constexpr int kDateValue = 14;
constexpr uint32_t kEstimateBytes = 196, kEstimateHundredths = 21;
// The input is read in blocks of this size.
constexpr uint32_t kInputBlock = 32 * 1024;
constexpr size_t kScreenWidth = 79;

// extension must be given in capitals, since the name alone is raised to upper case.
bool EndsWith(const Text& name, std::string_view extension) {
  const std::string_view n = name.view();
  if (n.size() < extension.size()) return false;
  return AsciiUpper(n.substr(n.size() - extension.size())) == extension;
}

std::string_view EncodingLabel(TextEncoding e) {
  switch (e) {
    case TextEncoding::Utf8: return "UTF-8";
    case TextEncoding::Utf8Marked: return "UTF-8 (marked)";
    case TextEncoding::Utf8Mixed: return "UTF-8, stray bytes as Windows-1252";
    case TextEncoding::Utf16Le: return "UTF-16 LE";
    case TextEncoding::Utf16Be: return "UTF-16 BE";
    case TextEncoding::Utf32Le: return "UTF-32 LE";
    case TextEncoding::Utf32Be: return "UTF-32 BE";
    case TextEncoding::Windows1252: return "Windows-1252";
  }
  return "";
}

std::string DelimiterLabel(char d) {
  switch (d) {
    case ',': return "commas";
    case ';': return "semicolons";
    case '\t': return "tabs";
    default: return std::string("\"") + d + "\"";
  }
}

// Names in double quotes, parted by commas, on at most rows lines of the
// screen; what does not fit is counted as "and N more" (upper: in capitals).
std::vector<std::string> NameLines(const std::vector<ColumnMapping::Column>& names, uint32_t total,
                                   size_t rows, std::string_view first, bool upper) {
  std::vector<std::string> lines(1, std::string(first));
  const auto more = [&](uint32_t left) {
    return std::string(upper ? " AND " : " and ") + std::to_string(left) +
           (upper ? " MORE" : " more");
  };
  uint32_t shown = 0;
  for (const ColumnMapping::Column& c : names) {
    // Numbered, as the change screen takes them.
    std::string item = std::to_string(c.column + 1) + " \"" +
                       (upper ? AsciiUpper(c.name.view()) : c.name.str()) + "\"";
    if (item.size() > kScreenWidth - 20) item = item.substr(0, kScreenWidth - 24) + "...\"";
    const bool last = shown + 1 == total;
    const std::string sep = shown == 0 ? "" : ", ";
    // Room is kept on the last row for the count of the rest.
    const size_t reserve = last || lines.size() < rows ? 0 : more(total - shown).size();
    // And room for the comma a row ends with when the next item does not fit.
    const size_t comma = last ? 0 : 1;
    if (lines.back().size() + sep.size() + item.size() + std::max(reserve, comma) > kScreenWidth) {
      if (lines.size() == rows) break;
      lines.back() += sep.empty() ? "" : ",";
      lines.emplace_back();
      lines.back() += item;
    } else {
      lines.back() += sep + item;
    }
    ++shown;
  }
  if (shown < total) lines.back() += more(total - shown);
  return lines;
}

class DelimitedConversion {
 public:
  DelimitedConversion(Program& p, const Text& inputName, const DirEntryInfo& entry, bool tabs)
      : p_(p), inputName_(inputName), entry_(entry), reader_(source_, tabs) {}

  Outcome Run() {
    return RunPass(p_, out_, [this] { return RunSteps(); });
  }

  // The row of values cut, for the menu; empty when none were.
  const Text& MenuRow() const { return menuRow_; }

 private:
  Outcome RunSteps() {
    std::optional<BudgetCharge> slots;
    if (!OpenImportedText(p_, inputName_, out_, slots, source_, inputBlock_.data(), kInputBlock,
                          maker_))
      return Outcome::StartOver;
    if (!ReadHeader()) return Outcome::StartOver;
    if (MapsCountry() && !records_.LayOutCountries()) return Outcome::StartOver;
    records_.NoteStrayBytes(1);

    const uint32_t size = static_cast<uint32_t>(entry_.size < 0 ? 0 : entry_.size);
    if (ShowConversionEstimate(p_, size / kEstimateBytes * kEstimateHundredths) == 'Q')
      return CloseInputAndStartOver();
    if (mapping_.ColumnOf(kDateValue)) AskCentury();
    if (!ConfirmMapping()) return CloseInputAndStartOver();
    // A date or a country column the user chose.
    if (mapping_.ColumnOf(kDateValue) && !centuryAsked_) AskCentury();
    if (MapsCountry() && !records_.LaysOutCountries() && !records_.LayOutCountries())
      return Outcome::StartOver;

    if (!records_.Begin() || !ConvertRows()) return Outcome::StartOver;
    if (!CloseConversionFiles(p_, inputName_, out_)) return Outcome::StartOver;
    records_.NoteScriptedCounts();
    NoteConversionEnd(p_, out_);
    // A header without data rows leaves no file of a blank line behind.
    RemoveFileWithoutRecords(p_, out_);
    menuRow_ = ShowValuesCut(p_, out_);
    NoteOpenQuote();
    if (!IsScripted(p_)) ShowSummary();
    return Outcome::Done;
  }

  void AskCentury() {
    centuryDigits_ = AskCenturyDigits(p_);
    centuryAsked_ = true;
  }

  bool MapsCountry() const { return pt::MapsCountry(mapping_); }

  // The result of closing is not needed: the pass starts over either way, and a failed close has
  // been reported by then.
  Outcome CloseInputAndStartOver() {
    CloseConversionFiles(p_, inputName_, out_);
    return Outcome::StartOver;
  }

  // A failed read is reported as any other; a cell too long has a message
  // of its own. Both close the run's files.
  void ReportReadFailure() {
    if (reader_.FailureCode() != kOk) {
      ReportDiskError(p_, reader_.FailureCode(), inputName_);
      return;
    }
    CloseRunFiles(p_);
    NoteOptionFailure(p_, CellTooLongLine(inputName_));
    if (IsScripted(p_)) return;
    SavedPosition unused;
    ShowMessage(p_,
                Text("A CELL OF MORE THAN ") + NumberText(static_cast<long>(kLongestCell)) +
                    " BYTES (A QUOTE NOT CLOSED?) IN THE FILE NAMED " + kLineEnd + inputName_,
                ClearBefore | ShowText | WaitKey, unused);
  }

  bool ReadHeader() {
    const RowRead read = MapHeaderRow(p_.platform, reader_, maker_, mapping_);
    if (read == RowRead::Failed) {
      ReportReadFailure();
      return false;
    }
    if (read == RowRead::Row && mapping_.MapsStreetOrCity()) return true;
    // At the keyboard the user may name the columns on the change screen
    // after the refusal; refused again, the option starts over.
    if (!IsScripted(p_)) {
      ShowRefusal();
      if (read == RowRead::Row) {
        WalkMappedPlaces(p_, mapping_, ShowMappingScreen());
        changed_ = true;
        if (mapping_.MapsStreetOrCity()) return true;
        ShowRefusal();
      }
    }
    NoteOptionFailure(p_, HeaderRefusalLine(inputName_));
    CloseConversionFiles(p_, inputName_, out_);
    return false;
  }

  // The refusal of a header that names no street and no city: every column
  // found is named, as many as fit, and the names it takes.
  void ShowRefusal() {
    std::vector<ColumnMapping::Column> names = mapping_.mapped;
    names.insert(names.end(), mapping_.unused.begin(), mapping_.unused.end());
    std::sort(names.begin(), names.end(),
              [](const auto& a, const auto& b) { return a.column < b.column; });
    // A column the user chose for two places is named once.
    names.erase(std::unique(names.begin(), names.end(),
                            [](const auto& a, const auto& b) { return a.column == b.column; }),
                names.end());
    const uint32_t total = mapping_.columnCount;
    ClearArea(p_);
    Write(p_, TitlePrefix);
    Write(p_, "NO COLUMN NAMES A STREET OR A CITY IN THE FILE NAMED ");
    WriteLineEnd(p_);
    Write(p_, inputName_);
    WriteLineEnd(p_);
    const std::vector<std::string> lines =
        total == 0 ? std::vector<std::string>{"NO COLUMNS FOUND"}
                   : NameLines(names, total, 8, "COLUMNS FOUND: ", true);
    for (const std::string& line : lines) {
      Write(p_, line);
      WriteLineEnd(p_);
    }
    // The names it takes, as compared: letters and digits, in capitals.
    std::string taken = "A STREET OR A CITY IS A COLUMN NAMED";
    const char* sep = " ";
    for (const std::string_view name : StreetAndCityNames()) {
      taken += sep + AsciiUpper(name);
      sep = ", ";
    }
    WriteWrappedRows(p_, taken);
    std::string prefixes = "ALSO AFTER ONE OF";
    sep = " ";
    for (const std::string_view prefix : AddressGroupPrefixes()) {
      prefixes += sep + AsciiUpper(prefix);
      sep = ", ";
    }
    sep = ", OR BEFORE ONE OF ";
    for (const std::string_view suffix : AddressGroupSuffixes()) {
      prefixes += sep + AsciiUpper(suffix);
      sep = ", ";
    }
    WriteWrappedRows(p_, prefixes);
    Write(p_, PressAnyKeyText);
    WaitAnyKey(p_);
  }

  // The mapping screen; C walks its places and shows it again. A changed
  // mapping that is taken is remembered for the header; one that names no
  // street and no city is refused.
  bool ConfirmMapping() {
    if (IsScripted(p_)) return true;
    for (;;) {
      const int row = ShowMappingScreen();
      const Byte answer = AskChoice(
          p_, Text("Convert the rows with these columns (Y)es/(N)o/(C)hange?"), Text("YyNnCc"));
      if (answer == 'N') return false;
      if (answer == 'Y') {
        if (changed_) RememberColumnMapping(p_.platform, mapping_);
        return true;
      }
      WalkMappedPlaces(p_, mapping_, row);
      changed_ = true;
      if (!mapping_.MapsStreetOrCity()) {
        ShowRefusal();
        NoteOptionFailure(p_, HeaderRefusalLine(inputName_));
        return false;
      }
    }
  }

  // The screen up to the question; the question's row.
  int ShowMappingScreen() {
    ClearArea(p_);
    Write(p_, "Address place         Column of ");
    Write(p_, inputName_.view().substr(0, kScreenWidth - 32));
    WriteLineEnd(p_);
    const uint32_t shownGroup = mapping_.ShownGroup();
    for (const MappedPlace& place : MappedPlaces) {
      Write(p_, MappedPlaceRow(mapping_, place, shownGroup, kScreenWidth, true));
      WriteLineEnd(p_);
    }
    if (const ColumnMapping::Column* selection = mapping_.ColumnOf(kSelectionValue)) {
      // Numbered as the places are.
      const auto numbered = [](const ColumnMapping::Column& c) {
        return std::to_string(c.column + 1) + " \"" + c.name.str() + "\"";
      };
      std::string row = "selection marker      " + numbered(*selection);
      if (const ColumnMapping::Column* disk = mapping_.ColumnOf(kDiskValue))
        row += ", disk size " + numbered(*disk);
      if (row.size() > kScreenWidth) row = row.substr(0, kScreenWidth - 3) + "...";
      Write(p_, row);
      WriteLineEnd(p_);
    }
    // A row without an address in the first group takes the next one's.
    std::vector<uint32_t> groups;
    for (const ColumnMapping::Column& c : mapping_.mapped)
      if (IsAddressGroupValue(c.value) &&
          std::find(groups.begin(), groups.end(), c.group) == groups.end())
        groups.push_back(c.group);
    std::sort(groups.begin(), groups.end());
    if (groups.size() > 1) {
      std::string row = "Address groups, first to last:";
      const char* sep = " ";
      for (const uint32_t g : groups) {
        std::string name = AsciiUpper(mapping_.groups[g]);
        if (name.size() == 8 && name.compare(0, 7, "ADDRESS") == 0) name.insert(7, " ");
        row += sep + (g == 0 ? std::string("(no prefix)") : name);
        sep = ", ";
      }
      if (row.size() > kScreenWidth) row = row.substr(0, kScreenWidth - 3) + "...";
      Write(p_, row);
      WriteLineEnd(p_);
    }
    WriteLineEnd(p_);
    if (mapping_.unusedCount == 0) {
      Write(p_, "Every column is used.");
      WriteLineEnd(p_);
    } else {
      for (const std::string& line :
           NameLines(mapping_.unused, mapping_.unusedCount, 6, "Columns not used: ", false)) {
        Write(p_, line);
        WriteLineEnd(p_);
      }
    }
    Write(p_, "{read as ");
    Write(p_, EncodingLabel(source_.Encoding()));
    Write(p_, ", cells parted by ");
    Write(p_, DelimiterLabel(reader_.Delimiter()));
    Write(p_, "}");
    WriteLineEnd(p_);
    if (mapping_.remembered && !changed_) Write(p_, "{the columns chosen for this header before}");
    WriteLineEnd(p_);
    Byte column = 0, row = 0;
    GetCursorPosition(p_, column, row);
    return row;
  }

  bool ConvertRows() {
    RecordSink sink(maker_, mapping_, record_);
    for (;;) {
      if (UserInterrupted(p_)) {
        CloseConversionFiles(p_, inputName_, out_);
        return false;
      }
      const RowRead read = reader_.NextRow(sink, mapping_.columnCount);
      if (read == RowRead::End) return true;
      if (read == RowRead::Failed) {
        ReportReadFailure();
        return false;
      }
      const long row = records_.Records() + 2;  // the header is row 1
      const bool hasAddress = sink.EndRow();
      // Without a selection column, column 1 is as it always was.
      Byte marker = 0;
      if (mapping_.ColumnOf(kSelectionValue)) {
        bool known = true;
        marker = SelectionMarker(sink.Selection().view(), sink.Disk().view(), known);
        if (!known) records_.NoteUnknownSelection(row);
      }
      if (!records_.Write(record_, row, hasAddress, centuryDigits_, marker)) return false;
    }
  }

  // The closing notice, each row within the screen's 79 columns.
  void ShowSummary() {
    BlankRow(p_);
    WriteWrappedRows(p_,
                     records_.RecordsRow(reader_.OpenQuoteLine() == 0
                                             ? "NO DATA ROW BELOW THE HEADER ROW: NO RECORD WRITTEN"
                                             : "NO RECORD WRITTEN"));
    if (reader_.OpenQuoteLine() != 0) WriteWrappedRows(p_, AsciiUpper(OpenQuoteWords()));
    records_.WriteCountRows();
    Write(p_, PressAnyKeyText);
    WaitAnyKey(p_);
  }

  // A quote still open at the end of the file took every line after it
  // into one cell: said on the notice and, for a script's log, on standard
  // error.
  std::string OpenQuoteWords() const { return pt::OpenQuoteWords(reader_); }
  void NoteOpenQuote() { pt::NoteOpenQuote(p_, inputName_, reader_); }

  Program& p_;
  Text menuRow_;
  Text inputName_;
  DirEntryInfo entry_;
  std::vector<Byte> inputBlock_ = std::vector<Byte>(kInputBlock);
  Utf8Source source_;
  DelimitedReader reader_;
  ValueMaker maker_;
  ColumnMapping mapping_;
  bool changed_ = false;  // by the user, on the change screen
  bool centuryAsked_ = false;
  AddressOutput out_;
  RunFilesLent lent_{p_, out_.files};
  Text centuryDigits_ = Text::WithMax(2);
  ListRecord record_;
  ImportedRecords records_{p_, out_, maker_, "ROW"};
};

}  // namespace

bool MapsCountry(const ColumnMapping& mapping) {
  return std::any_of(mapping.mapped.begin(), mapping.mapped.end(),
                     [](const ColumnMapping::Column& c) { return c.value == kCountryValue; });
}

RowRead MapHeaderRow(Platform& platform, DelimitedReader& reader, ValueMaker& maker,
                     ColumnMapping& mapping) {
  HeaderSink header(maker, mapping);
  const RowRead read = reader.NextRow(header, UINT32_MAX);
  if (read == RowRead::Failed) return read;
  mapping.Finish();
  if (read == RowRead::Row) ApplyRememberedMapping(platform, mapping);
  return read;
}

std::string CellTooLongLine(const Text& inputName) {
  return inputName.str() + ": a cell of more than " + std::to_string(kLongestCell) +
         " bytes (a quote not closed?) (code " + std::to_string(kDataError) + ")";
}

std::string HeaderRefusalLine(const Text& inputName) {
  return inputName.str() + ": no column names a street or a city (code " +
         std::to_string(kFileNotFound) + ")";
}

std::string OpenQuoteWords(const DelimitedReader& reader) {
  const uint32_t lines = reader.OpenQuoteLines();
  return "a quote opened on line " + std::to_string(reader.OpenQuoteLine()) +
         " is not closed: the " + (lines == 1 ? "line" : std::to_string(lines) + " lines") +
         " from there to the end made no record";
}

void NoteOpenQuote(Program& p, const Text& inputName, const DelimitedReader& reader) {
  if (reader.OpenQuoteLine() == 0) return;
  p.platform.WriteErrorLine(inputName.str() + ": " + OpenQuoteWords(reader));
}

// tabs is set whatever the result, and it is false both for a .CSV name and for one that is
// neither, so the return value has to be looked at as well.
bool IsDelimitedFileName(const Text& name, bool& tabs) {
  tabs = EndsWith(name, ".TSV");
  return tabs || EndsWith(name, ".CSV");
}

Outcome ConvertDelimitedFile(Program& p, const Text& inputName, const DirEntryInfo& entry,
                             Text& menuRow) {
  bool tabs = false;
  IsDelimitedFileName(inputName, tabs);
  DelimitedConversion conversion(p, inputName, entry, tabs);
  const Outcome outcome = conversion.Run();
  menuRow = conversion.MenuRow();
  return outcome;
}

}  // namespace pt
