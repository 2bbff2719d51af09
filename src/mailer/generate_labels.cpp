// Address labels: the five address lines of every selected record, one a
// label, on sheets of label stock, as a PDF; where the next run of the same
// sheet starts; and the calibration page, which is made the same way.
#include <optional>
#include <string>

#include "mailer/address_files.h"
#include "mailer/generation_steps.h"
#include "mailer/imb_run.h"
#include "mailer/label_pages.h"
#include "mailer/mailer.h"
#include "settings/settings.h"

namespace pt {

namespace {

constexpr std::string_view kLabelsNextFile = "labels-next";

std::string SheetKey(const LabelSheet& sheet) {
  std::string key(sheet.part);
  for (char& c : key) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return key;
}

// The sheet: the one named, else the labels setting, else Avery 5160 (L7160
// on A4 paper).
const LabelSheet* ChooseSheet(Program& p, const Text& named, const PdfSettings& pdf,
                              PdfRefusal& refusal) {
  if (!named.empty()) return FindLabelSheet(named.view());
  const UserSettings user(p.platform);
  std::string part;
  SettingRefusal setting;
  if (!user.GetText("labels", part, setting)) {
    refusal = PdfRefusalOf(setting);
    return nullptr;
  }
  if (part.empty()) return FindLabelSheet(pdf.paperName == "a4" ? "L7160" : "5160");
  if (const LabelSheet* sheet = FindLabelSheet(part)) return sheet;
  refusal = PdfRefusalOf(user.RefusalOf(
      "labels", "is not a label sheet this version knows (" + LabelSheetList() + ")"));
  return nullptr;
}

// The document's bytes go the way a run's bytes go.
class OutputBytes : public PdfByteSink {
 public:
  explicit OutputBytes(MailerOutput& output) : output_(output) {}
  Byte WriteDocumentBytes(const Byte* bytes, uint32_t count) override {
    return output_.Write(bytes, count);
  }

 private:
  MailerOutput& output_;
};

// A run that writes one PDF of its own making: the output's checks and
// codes as for mailers, a failure shown at once and its files closed.
class LabelRun {
 public:
  LabelRun(Program& p, const Text& outputName)
      : p_(p),
        outputName_(outputName),
        output_(p.platform, outputFile_, OutputBlockSize(p, outputName)) {}

  MailerOutcome Labels(const MailerFiles& files, const Text& sheetName, int first);
  MailerOutcome Calibration(const Text& sheetName);

 private:
  bool Succeeded(Byte code, const Text& name) {
    if (code == kOk) return true;
    outcome_.errorLine = ShowDiskErrorRows(p_, code, name);
    CloseAfterFailure();
    return false;
  }
  void CloseAfterFailure() {
    if (addressFile_) addressFile_->Close();
    if (outputFile_ != kNoFile) p_.platform.CloseFile(outputFile_);
    outputFile_ = kNoFile;
  }
  bool Refused(const PdfRefusal& refusal) {
    outcome_.errorLine = ShowPdfRefusal(p_, refusal);
    CloseAfterFailure();
    return false;
  }
  bool ReadSettings(const Text& sheetName, bool named);
  bool OpenAddresses(const MailerFiles& files) {
    std::unique_ptr<AddressRefusal> refusal;
    const Byte code = OpenAddressLines(p_, files, addressFile_, refusal);
    if (refusal) {
      ShowFailureRows(p_, refusal->rows);
      outcome_.errorLine = refusal->errorLine;
      outcome_.exitCode = refusal->exitCode;
      return false;
    }
    return Succeeded(code, addressFile_ ? addressFile_->CurrentName() : files.AddressFileName);
  }
  bool StartBarcodes(const LabelPages& pages);
  MailerOutcome EndBarcodes() {
    barcodes_.End(p_, outcome_.completed, outputName_);
    return outcome_;
  }
  bool CreateOutput();
  bool WriteLabels(LabelPages& pages);
  bool CloseFiles();
  void Remember(int next);
  void FinishRun();

  Program& p_;
  const Text& outputName_;
  const MailerFiles* files_ = nullptr;
  MailerOutcome outcome_;
  std::unique_ptr<AddressLines> addressFile_;
  FileHandle outputFile_ = kNoFile;
  MailerOutput output_;
  OutputBytes bytes_{output_};
  PdfSettings settings_;
  const LabelSheet* sheet_ = nullptr;
  ImbRun barcodes_;
};

// The PDF's settings and the sheet (named: only the one named, if any).
bool LabelRun::ReadSettings(const Text& sheetName, bool fromSettings) {
  PdfRefusal refusal;
  if (ReadPdfSettings(p_.platform, outputName_, settings_, refusal) != kOk) return Refused(refusal);
  if (!fromSettings && sheetName.empty()) return true;
  sheet_ = ChooseSheet(p_, sheetName, settings_, refusal);
  return sheet_ != nullptr || Refused(refusal);
}

// Barcodes go on labels that have room for them; on smaller ones the run
// says so once and takes no serials. A run to nowhere takes none either.
bool LabelRun::StartBarcodes(const LabelPages& pages) {
  if (DeviceOf(outputName_) == Device::Nul) return true;
  if (!barcodes_.ReadSettings(p_, outcome_.errorLine)) {
    CloseAfterFailure();
    return false;
  }
  if (!barcodes_.Active()) return true;
  if (!pages.TakeBarcodes(barcodes_.WantsDigits())) {
    p_.platform.WriteErrorLine(outputName_.str() + ": the labels of sheet " +
                               std::string(sheet_->part) +
                               " are too small for the barcode; printed without it");
    barcodes_.Drop();
    return true;
  }
  if (barcodes_.Reserve(p_, *files_, outcome_.errorLine)) return true;
  CloseAfterFailure();
  return false;
}

bool LabelRun::CreateOutput() {
  DirSearch search;
  DirEntryInfo found;
  Byte code = p_.platform.FindFirst(outputName_, kAttrAll, search, found);
  if (code == kOk && !IsOutputDeviceName(outputName_)) code = kWillNotOverwrite;
  if (code != kNoMoreFiles && !Succeeded(code, outputName_)) return false;
  // Exclusive, and taken away again unless it was made whole.
  code = p_.platform.CreateFile(outputName_, CreateMode::Provisional, outputFile_);
  if (code != kOk) outputFile_ = kNoFile;
  if (code == kFileExists) code = kWillNotOverwrite;
  return Succeeded(code, outputName_);
}

bool LabelRun::WriteLabels(LabelPages& pages) {
  Text line;
  while (!addressFile_->AtEnd()) {
    if (const Byte code = addressFile_->ReadLine(line); code != kOk) {
      if (!Succeeded(output_.Flush(), outputName_)) return false;
      if (const std::unique_ptr<AddressRefusal> refusal = addressFile_->ReadRefusal()) {
        ShowFailureRows(p_, refusal->rows);
        outcome_.errorLine = refusal->errorLine;
        CloseAfterFailure();
        return false;
      }
      return Succeeded(code, addressFile_->CurrentName());
    }
    ++outcome_.LinesRead;
    WriteStatus(p_, {"READ LINE #", Digits(outcome_.LinesRead)});
    // A record line with a marker; continuation lines begin with spaces.
    if (line.empty() || line[0] == ' ') continue;
    const AddressBlock address = AssembleAddress(line);
    std::optional<PageBarcode> barcode;
    if (barcodes_.Active()) barcode = barcodes_.For(line, address, 0);
    if (!Succeeded(pages.Add(address, barcode ? &*barcode : nullptr), outputName_)) return false;
    ++outcome_.ItemsWritten;
    WriteStatus(p_, {"                      W/P ITM #", Digits(outcome_.ItemsWritten),
                     " FRM ADDRESS DATA FILE LN #", Digits(outcome_.LinesRead)});
  }
  return true;
}

bool LabelRun::CloseFiles() {
  // The document is whole: what was gathered goes out and the file is kept.
  if (!Succeeded(output_.Flush(), outputName_) || !Succeeded(output_.Keep(), outputName_))
    return false;
  const Byte code = p_.platform.CloseFile(outputFile_);
  outputFile_ = kNoFile;
  if (!Succeeded(code, outputName_)) return false;
  if (addressFile_) addressFile_->Close();
  return true;
}

void LabelRun::Remember(int next) {
  std::string why;
  const Byte code = UpdateRemembered(
      p_.platform, kLabelsNextFile,
      [&](std::string& contents) {
        SetRememberedValue(contents, SheetKey(*sheet_), std::to_string(next));
        return true;
      },
      why);
  if (code != kOk)
    p_.platform.WriteErrorLine(std::string(kLabelsNextFile) +
                               ": the next free label is not remembered: " + why);
}

void LabelRun::FinishRun() {
  WriteLineEnd(p_);
  WriteLineEnd(p_);
  Write(p_, TitlePrefix);
  Write(p_, "OPERATION SUCCESSFUL");
  WriteLineEnd(p_);
  outcome_.completed = true;
}

MailerOutcome LabelRun::Labels(const MailerFiles& files, const Text& sheetName, int first) {
  files_ = &files;
  const Text& addressName = files.AddressFileName;
  if (addressName == outputName_) {
    outcome_.errorLine = ShowDiskErrorRows(p_, kNamesNotDistinct, addressName);
    return outcome_;
  }
  if (!ReadSettings(sheetName, true)) return outcome_;
  PdfRefusal refusal;
  if (!CheckPdfOrigin(settings_, sheet_->left + sheet_->margin, sheet_->top + sheet_->margin,
                      refusal)) {
    Refused(refusal);
    return outcome_;
  }
  if (first == 0) first = RememberedFirstLabel(p_.platform, *sheet_);
  first = std::min(first, sheet_->Labels());  // the question and the command line check it
  if (!OpenAddresses(files)) return outcome_;
  LabelPages pages(settings_, *sheet_, first, bytes_);
  if (!StartBarcodes(pages) || !CreateOutput() || !WriteLabels(pages)) return EndBarcodes();
  if (!Succeeded(pages.Finish(), outputName_) || !CloseFiles()) return EndBarcodes();
  if (DeviceOf(outputName_) != Device::Nul) Remember(pages.NextFree());
  FinishRun();
  return EndBarcodes();
}

MailerOutcome LabelRun::Calibration(const Text& sheetName) {
  if (!ReadSettings(sheetName, false)) return outcome_;
  const double width = sheet_ != nullptr ? sheet_->paperWidth : settings_.paperWidth;
  const double height = sheet_ != nullptr ? sheet_->paperHeight : settings_.paperHeight;
  // Drawn as it is: what is measured on it is the printer's own.
  PdfSettings drawn = settings_;
  drawn.offsetX = drawn.offsetY = 0;
  drawn.scaleX = drawn.scaleY = 1;
  PdfDocument pdf(drawn, width, height, bytes_);
  if (!CreateOutput()) return outcome_;
  DrawCalibrationPage(pdf, width, height, sheet_);
  if (!Succeeded(pdf.ShowPage(), outputName_) || !Succeeded(pdf.Finish(), outputName_) ||
      !CloseFiles())
    return outcome_;
  FinishRun();
  return outcome_;
}

}  // namespace

int RememberedFirstLabel(Platform& platform, const LabelSheet& sheet) {
  std::string contents, why;
  if (ReadRemembered(platform, kLabelsNextFile, contents, why) != kOk) return 1;
  const std::optional<std::string> value = RememberedValue(contents, SheetKey(sheet));
  if (!value || value->empty() || value->size() > 4) return 1;
  int n = 0;
  for (char c : *value) {
    if (c < '0' || c > '9') return 1;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= sheet.Labels() ? n : 1;
}

const LabelSheet& SheetForLabels(Program& p) {
  PdfSettings pdf;
  PdfRefusal refusal;
  const LabelSheet* sheet = nullptr;
  if (ReadPdfSettings(p.platform, Text(), pdf, refusal, false) == kOk)
    sheet = ChooseSheet(p, Text(), pdf, refusal);
  return sheet != nullptr ? *sheet : *FindLabelSheet("5160");
}

MailerOutcome GenerateLabels(Program& p, const MailerFiles& files, const Text& sheet, int first) {
  return LabelRun(p, files.OutputFileName).Labels(files, sheet, first);
}

MailerOutcome WriteCalibrationPage(Program& p, const Text& output, const Text& sheet) {
  return LabelRun(p, output).Calibration(sheet);
}

}  // namespace pt
