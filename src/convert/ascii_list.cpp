// Menu key C: an ASCII list of 20 lines a record into numbered address files.
#include "convert/conversion_steps.h"
#include "convert/delimited_file.h"
#include "convert/vcard_file.h"
#include "platform/ascii.h"

namespace pt {

// The list is read in blocks this large: the buffer's size shows in nothing
// but the number of reads a long list takes.
constexpr uint32_t kListReadBufferSize = 1 << 16;

namespace {

constexpr int kDateValue = 14;
// 21 hundredths of a second for every whole 196 bytes of input.
constexpr uint32_t kEstimateBytes = 196, kEstimateHundredths = 21;

class ListConversion {
 public:
  explicit ListConversion(Program& p) : p_(p) {}

  Outcome Run() {
    return RunPass(p_, out_, [this] { return RunSteps(); });
  }

  // The row of values cut, for the menu; empty when none were.
  const Text& MenuRow() const { return menuRow_; }

 private:
  Outcome RunSteps() {
    if (!ChooseInputFile(p_, "ASCII", inputName_)) return Outcome::StartOver;
    DirEntryInfo entry;
    if (!FindInputFile(p_, inputName_, entry)) return Outcome::StartOver;
    // A CSV or TSV name is a delimited file with a header row, whatever it holds.
    if (bool tabs; IsDelimitedFileName(inputName_, tabs))
      return ConvertDelimitedFile(p_, inputName_, entry, menuRow_);
    if (IsVcardFileName(inputName_)) return ConvertVcardFile(p_, inputName_, entry, menuRow_);
    if (!BeginAddressOutput(p_, out_, true)) return Outcome::StartOver;
    if (!Succeeded(p_, input_.Open(p_.platform, inputName_, kListReadBufferSize), inputName_))
      return Outcome::StartOver;
    if (!OpenNextAddressFile(p_, out_)) return Outcome::StartOver;

    const uint32_t size = static_cast<uint32_t>(entry.size < 0 ? 0 : entry.size);
    if (ShowConversionEstimate(p_, size / kEstimateBytes * kEstimateHundredths) == 'Q') {
      CloseConversionFiles(p_, inputName_, out_);
      return Outcome::StartOver;
    }
    centuryDigits_ = AskCenturyDigits(p_);
    BudgetCharge slots(p_.Memory, kRecordSlotsSize);
    if (!slots) {
      ReportDiskError(p_, kNotEnoughMemory, inputName_);
      return Outcome::StartOver;
    }
    if (!FindFirstRecord() || !ConvertRecords()) return Outcome::StartOver;
    if (!CloseConversionFiles(p_, inputName_, out_)) return Outcome::StartOver;
    NoteConversionEnd(p_, out_);
    menuRow_ = ShowValuesCut(p_, out_);
    return Outcome::Done;
  }

  // Inlined: a call costs about as much as reading a short value.
  [[gnu::always_inline]] bool ReadValue(int k) {
    return Succeeded(p_, input_.ReadLine(record_[k - 1]), inputName_);
  }

  bool Put(const Text& text) {
    return Succeeded(p_, out_.files.TextOutputFile.Write(text), out_.FileName());
  }

  // The lines before the first record are copied, each after two spaces, and
  // an empty line closes them; the user's Y leaves that line as value 1.
  bool FindFirstRecord() {
    BlankRow(p_);
    WriteLineEnd(p_);
    Write(p_, "Is this the first field of a record [cr]|(N)o/(Y)es?");
    WriteLineEnd(p_);
    for (uint32_t line = 1; !input_.AtEnd(); ++line) {
      if (!ReadValue(1)) return false;
      BlankRow(p_);
      Write(p_, record_[0]);
      if (IsScripted(p_) ? line == p_.optionRun->firstLine
                         : AskChoice(p_, Text(), Text("\rNnYy")) == 'Y')
        break;
      // A copied line is cut to fit a line of the address file.
      Text copied = record_[0];
      if (copied.size() > kLongestAddressFileLine - 2) {
        copied.Truncate(kLongestAddressFileLine - 2);
        ++out_.valuesCut;
      }
      if (!Put(Text("  ")) || !Put(copied) || !Put(Text(kLineEnd))) return false;
      out_.BytesInFile += static_cast<uint32_t>(copied.size()) + 4;
    }
    if (!Put(Text(kLineEnd))) return false;
    out_.BytesInFile += 2;
    WriteChar(p_, kCr);
    Write(p_, BlankLineText);
    Byte column = 1, row = 1;
    GetCursorPosition(p_, column, row);
    GotoXY(p_, 1, row > 1 ? row - 1 : 1);
    Write(p_, BlankLineText);
    WriteChar(p_, kCr);
    Write(p_, PleaseWaitText);
    return true;
  }

  bool ConvertRecords() {
    while (!input_.AtEnd()) {
      for (int k = 2; k <= kListRecordValues; ++k) record_[k - 1].clear();
      for (int k = 2; k <= kListRecordValues && !input_.AtEnd(); ++k) {
        if (UserInterrupted(p_)) {
          CloseConversionFiles(p_, inputName_, out_);
          return false;
        }
        if (!ReadValue(k)) return false;
      }
      for (Text& value : record_) EncodeFieldInPlace(value);
      ConvertListDateInPlace(record_[kDateValue - 1], centuryDigits_);
      if (const Byte code = WriteListRecord(p_, out_, record_, RecordLayout::List); code != kOk) {
        ReportDiskError(p_, code, out_.FileName());
        return false;
      }
      if (out_.BytesInFile > FileSizeLimit && !SwitchAddressFile(p_, out_)) return false;
      if (!input_.AtEnd() && !ReadValue(1)) return false;
    }
    return true;
  }

  Program& p_;
  Text menuRow_;
  Text inputName_;
  AddressOutput out_;
  RunFilesLent lent_{p_, out_.files};
  TextReader& input_ = out_.files.TextInputFile;
  Text centuryDigits_ = Text::WithMax(2);
  ListRecord record_;
};

}  // namespace

Text ConvertAsciiList(Program& p) {
  Text menuRow;
  RunFromIntroduction(p, AsciiIntroScreen, [&p, &menuRow] {
    ListConversion conversion(p);
    const bool done = conversion.Run() == Outcome::Done;
    menuRow = done ? conversion.MenuRow() : Text();
    return done;
  });
  return menuRow;
}

}  // namespace pt
