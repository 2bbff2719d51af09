// Menu key C for a vCard file: each card becomes the record a list with the
// same values would give, through the same writing and notice as a
// spreadsheet's rows. The text is decoded as a spreadsheet's is.
#include "convert/vcard_file.h"

#include <optional>

#include "convert/delimited_file.h"
#include "convert/imported_records.h"
#include "convert/vcard_reader.h"
#include "platform/ascii.h"

namespace pt {

namespace {

constexpr uint32_t kEstimateBytes = 196, kEstimateHundredths = 21;
constexpr uint32_t kInputBlock = 32 * 1024;

class VcardConversion {
 public:
  VcardConversion(Program& p, const Text& inputName, const DirEntryInfo& entry)
      : p_(p), inputName_(inputName), entry_(entry) {}

  Outcome Run() {
    return RunPass(p_, out_, [this] { return RunSteps(); });
  }
  const Text& MenuRow() const { return menuRow_; }

 private:
  Outcome RunSteps() {
    std::optional<BudgetCharge> slots;
    if (!OpenImportedText(p_, inputName_, out_, slots, source_, inputBlock_.data(), kInputBlock,
                          maker_))
      return Outcome::StartOver;
    // A card names its country.
    if (!records_.LayOutCountries()) return Outcome::StartOver;
    const uint32_t size = static_cast<uint32_t>(entry_.size < 0 ? 0 : entry_.size);
    if (ShowConversionEstimate(p_, size / kEstimateBytes * kEstimateHundredths) == 'Q') {
      CloseConversionFiles(p_, inputName_, out_);
      return Outcome::StartOver;
    }
    if (!records_.Begin() || !ConvertCards()) return Outcome::StartOver;
    if (!CloseConversionFiles(p_, inputName_, out_)) return Outcome::StartOver;
    records_.NoteScriptedCounts();
    NoteConversionEnd(p_, out_);
    // A file without a card leaves no file of a blank line behind.
    RemoveFileWithoutRecords(p_, out_);
    menuRow_ = ShowValuesCut(p_, out_);
    if (!IsScripted(p_)) ShowSummary();
    return Outcome::Done;
  }

  bool WriteCard(const Vcard& card) {
    const long number = ++cards_;
    const bool hasAddress = VcardRecordValues(card, values_);
    for (size_t i = 0; i < values_.size(); ++i) maker_.Make(values_[i], record_[i]);
    records_.NoteStrayBytes(number, card.strayBytes);
    return records_.Write(record_, number, hasAddress, centuryDigits_);
  }

  bool ConvertCards() {
    std::vector<Vcard> cards;
    // A key is looked for before each card and each piece of the text (a
    // card's photo may take many).
    const auto interrupted = [this] {
      if (!UserInterrupted(p_)) return false;
      CloseConversionFiles(p_, inputName_, out_);
      return true;
    };
    for (bool ended = false; !ended;) {
      if (interrupted()) return false;
      std::string_view piece;
      if (const Byte code = source_.Next(piece); code != kOk) {
        ReportDiskError(p_, code, inputName_);
        return false;
      }
      cards.clear();
      if (piece.empty()) {
        ended = true;
        reader_.Finish(cards);
      } else {
        reader_.Add(piece, cards);
      }
      for (const Vcard& card : cards)
        if (interrupted() || !WriteCard(card)) return false;
    }
    return true;
  }

  void ShowSummary() {
    BlankRow(p_);
    WriteWrappedRows(p_, records_.RecordsRow("NO CARD IN THE FILE: NO RECORD WRITTEN"));
    records_.WriteCountRows();
    Write(p_, PressAnyKeyText);
    WaitAnyKey(p_);
  }

  Program& p_;
  Text menuRow_;
  Text inputName_;
  DirEntryInfo entry_;
  std::vector<Byte> inputBlock_ = std::vector<Byte>(kInputBlock);
  Utf8Source source_;
  VcardReader reader_;
  ValueMaker maker_;
  AddressOutput out_;
  RunFilesLent lent_{p_, out_.files};
  const Text centuryDigits_ = Text::WithMax(2);  // a card has no date
  std::array<std::string, 20> values_;
  ListRecord record_;
  ImportedRecords records_{p_, out_, maker_, "ROW"};  // a card is a row, as a CSV file counts them
  long cards_ = 0;
};

}  // namespace

bool IsVcardFileName(const Text& name) {
  const std::string_view n = name.view();
  return n.size() >= 4 && AsciiUpper(n.substr(n.size() - 4)) == ".VCF";
}

Outcome ConvertVcardFile(Program& p, const Text& inputName, const DirEntryInfo& entry,
                         Text& menuRow) {
  VcardConversion conversion(p, inputName, entry);
  const Outcome outcome = conversion.Run();
  menuRow = conversion.MenuRow();
  return outcome;
}

}  // namespace pt
