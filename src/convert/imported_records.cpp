// The record writing and the notice that option C's spreadsheet rows and
// vCard cards share.
#include "convert/imported_records.h"

#include "convert/conversion_steps.h"
#include "convert/delimited_file.h"
#include "platform/ascii.h"
#include "settings/settings.h"

namespace pt {

// Turns records read from an imported text file into address lines and tallies what had to be
// changed in them. OpenImportedText readies the output, the input and the value maker; Begin then
// starts the first address file, or the text in memory when out_.memory is set. Write takes one
// filled record at a time, finishes its values in place and passes it to WriteListRecord. The
// counts gathered on the way, with the maker's own, feed the closing rows and a scripted run's
// totals.
bool OpenImportedText(Program& p, const Text& inputName, AddressOutput& out,
                      std::optional<BudgetCharge>& slots, Utf8Source& source, Byte* block,
                      uint32_t blockSize, ValueMaker& maker) {
  if (!BeginAddressOutput(p, out, true)) return false;
  // Only read: a read-only file converts like any other and stays as it is.
  if (!Succeeded(p, p.platform.OpenFile(inputName, OpenMode::Read, out.files.BinaryInputFile),
                 inputName))
    return false;
  // The charge lives in the caller's optional, so it outlasts this function. The test below asks
  // the charge itself whether it was granted, not whether the optional is filled.
  slots.emplace(p.Memory, kRecordSlotsSize);
  if (!*slots) {
    ReportDiskError(p, kNotEnoughMemory, inputName);
    return false;
  }
  if (!Succeeded(p, source.Open(p.platform, out.files.BinaryInputFile, block, blockSize),
                 inputName))
    return false;
  // Set before the first value is made, because the maker's decoding picks U+FFFD or Windows-1252
  // for invalid bytes by this flag.
  maker.ReadStrayBytesAs1252(source.Encoding() == TextEncoding::Utf8Mixed);
  return true;
}

namespace {
// Counted from 1, so the date is record[13].
constexpr int kDateValue = 14;
}

bool ImportedRecords::Begin() {
  // In memory the text starts with an empty line, and neither a file is opened nor the screen
  // written.
  if (out_.memory != nullptr) {
    out_.memory->append(kLineEnd);
    return true;
  }
  if (!OpenNextAddressFile(p_, out_)) return false;
  // Kept now, as out_ gives only the name of its current file, which RecordsRow uses as the last
  // one.
  firstFile_ = out_.FileName();
  if (!Succeeded(p_, out_.files.TextOutputFile.Write(Text(kLineEnd)), out_.FileName()))
    return false;
  // WriteListRecord adds only its own bytes, so this line end is counted here for the size limit.
  out_.BytesInFile += 2;
  WriteLineEnd(p_);
  pt::Write(p_, PleaseWaitText);
  return true;
}

uint32_t ImportedRecords::StrayBytes() const { return maker_.StrayBytes() + strayBytes_; }

void ImportedRecords::NoteStrayBytes(long number, uint32_t more) {
  strayBytes_ += more;
  // 0 means none seen yet. If row 5 brings the first stray byte, 5 stays however many follow.
  if (StrayBytes() > 0 && firstStray_ == 0) firstStray_ = number;
}

bool ImportedRecords::LayOutCountries(SettingRefusal& refusal) {
  const UserSettings settings(p_.platform);
  const CountryRow* home = nullptr;
  // On a refusal countries_ is left as it was.
  if (!FindHomeCountry(p_.platform, settings, home, refusal)) return false;
  countries_.emplace(*home);
  return true;
}

bool ImportedRecords::LayOutCountries() {
  SettingRefusal refusal;
  if (LayOutCountries(refusal)) return true;
  // As every setting's refusal reads: the value as written.
  const auto row = [](std::string_view text) { return Text(text.substr(0, 79)); };
  // Without a key the place stands in for the name, and the third row, which would repeat it, is
  // left out.
  const std::string what = refusal.key.empty() ? refusal.where : refusal.key;
  std::vector<Text> rows = {row("THE SETTING " + AsciiUpper(what) + " " +
                                QuotedSettingValue(refusal.value) + " CANNOT BE USED:"),
                            row(AsciiUpper(refusal.reason))};
  if (!refusal.key.empty()) rows.push_back(Text(("{" + refusal.where + "}").substr(0, 79)));
  ShowFailure(p_, rows, refusal.Cause() + " (code " + std::to_string(kSettingRefused) + ")");
  return false;
}

bool ImportedRecords::Write(ListRecord& record, long number, bool hasAddress,
                            const Text& centuryDigits, Byte marker) {
  if (!hasAddress && withoutAddress_++ == 0) firstWithoutAddress_ = number;
  NoteStrayBytes(number);
  // A US record is finished as the US form wants it.
  if (!countries_ || !countries_->LayOut(record, number)) {
    // The state comes first, since the postal code is judged by record[4], which may just have
    // turned from a name into a code.
    if (StateNameToCode(record[4])) ++stateNames_;
    if (RestorePostalZero(record[5], record[4])) ++zerosRestored_;
  }
  // Encoded only now, so that the state and postal steps see the values as read.
  for (Text& value : record) EncodeFieldInPlace(value);
  ConvertListDateInPlace(record[kDateValue - 1], centuryDigits);
  // Marker 0 leaves column 1 blank for a record on one line and '*' for one split over two.
  if (const Byte code = WriteListRecord(p_, out_, record, RecordLayout::List, marker);
      code != kOk) {
    ReportDiskError(p_, code, out_.FileName());
    return false;
  }
  // Files change only after a whole record has passed the limit, so no record is divided between
  // two.
  ++records_;
  // In memory the files' limits do not apply: their lines run on as the
  // joined files' do.
  return out_.memory != nullptr || out_.BytesInFile <= FileSizeLimit || SwitchAddressFile(p_, out_);
}

std::string ImportedRecords::RecordsRow(std::string_view none) const {
  std::string row(TitlePrefix);
  if (records_ == 0) return row.append(none);
  row += NumberText(records_).str();
  row += records_ == 1 ? " RECORD WRITTEN, FIRST FILE " : " RECORDS WRITTEN, FIRST FILE ";
  return row + firstFile_.str() + ", LAST FILE " + out_.FileName().str();
}

void ImportedRecords::NoteScriptedCounts() const {
  if (!IsScripted(p_)) return;
  OptionRun& run = *p_.optionRun;
  run.replaced = maker_.Replaced();
  run.withoutAddress = static_cast<uint32_t>(withoutAddress_);
  run.unknownSelections = static_cast<uint32_t>(unknownSelections_);
  run.strayBytes = StrayBytes();
  run.stateNames = stateNames_;
  if (countries_) countries_->NoteCounts(run);
}

void ImportedRecords::WriteCountRows() const {
  WriteWrappedRows(p_, NumberText(maker_.Replaced()).str() + " CHARACTERS REPLACED BY ?, " +
                           NumberText(zerosRestored_).str() +
                           " POSTAL CODES GIVEN BACK THEIR LEADING ZERO");
  if (stateNames_ > 0)
    WriteWrappedRows(p_, NumberText(stateNames_).str() + " STATE NAMES GIVEN THEIR CODE");
  // The unit takes a plain S: "3 ROWS WITHOUT AN ADDRESS (FIRST: ROW 7)".
  if (withoutAddress_ > 0)
    WriteWrappedRows(p_, NumberText(withoutAddress_).str() + " " + unit_ +
                             "S WITHOUT AN ADDRESS (FIRST: " + unit_ + " " +
                             NumberText(firstWithoutAddress_).str() + ")");
  if (unknownSelections_ > 0)
    WriteWrappedRows(p_, NumberText(unknownSelections_).str() +
                             " SELECTION VALUES NOT KNOWN, NOT SELECTED (FIRST: " + unit_ + " " +
                             NumberText(firstUnknownSelection_).str() + ")");
  if (StrayBytes() > 0)
    WriteWrappedRows(p_, NumberText(StrayBytes()).str() + " BYTES READ AS WINDOWS-1252 (FIRST: " +
                             unit_ + " " + NumberText(firstStray_).str() + ")");
  if (countries_)
    for (const std::string& row : countries_->CountRows(unit_)) WriteWrappedRows(p_, row);
}

}  // namespace pt
