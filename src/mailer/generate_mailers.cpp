#include <cstring>
#include <string>

#include "mailer/address_files.h"
#include "mailer/generation_steps.h"
#include "mailer/imb_run.h"
#include "mailer/mailer.h"
#include "mailer/pdf_pages.h"
#include "platform/ascii.h"
#include "settings/settings.h"

namespace pt {

namespace {

Byte WritePages(const TemplateImage& image, PageSink& pages, int firstPage, int count,
                const PageBarcode* barcode = nullptr) {
  return pages.WritePages(image.data() + PagePosition(firstPage), count, barcode);
}

void NameTemplateLineFault(Program& p, const Text& name, const Byte* bytes, uint32_t size) {
  const TemplateLineFault fault = FindTemplateLineFault(bytes, size);
  if (fault.line == 0) return;
  p.platform.WriteErrorLine(name.str() + ": line " + std::to_string(fault.line) + " is " +
                            std::to_string(fault.length) +
                            " characters long; a template line is 79 characters and CR LF");
}

// Prints the address into the first place, its five lines blanked first so
// a short address leaves nothing of a longer one before it, and copies that
// place into the other four.
void PlaceAddress(TemplateImage& image, const AddressBlock& address) {
  const auto placeLine = [&](int place, int i) {
    return image.data() + place + i * kTemplateLineSize;
  };
  const int first = AddressPlace[0];
  for (int i = 0; i < kAddressPlaceLines; ++i) std::memset(placeLine(first, i), ' ', FieldWidth);
  int position = first;
  for (const Text& line : address) PlaceAddressLine(image, line, position);
  for (size_t n = 1; n < AddressPlace.size(); ++n)
    for (int i = 0; i < kAddressPlaceLines; ++i)
      std::memcpy(placeLine(AddressPlace[n], i), placeLine(first, i), FieldWidth);
}

// One generation run: its files, its output and its counts. A failure is
// shown at once, its files closed, and the run goes no further.
class GenerationRun {
 public:
  GenerationRun(Program& p, const MailerFiles& files)
      : p_(p),
        files_(files),
        output_(p.platform, outputFile_, OutputBlockSize(p, files.OutputFileName)) {}

  MailerOutcome Run();

 private:
  void RunSteps();
  bool Succeeded(Byte code, const Text& name) {
    if (code == kOk) return true;
    Fail(code, name);
    return false;
  }
  // Shows the failure's report and closes the run's files.
  void Fail(Byte code, const Text& name);
  void CloseAfterFailure();
  bool ReadTemplate();
  bool OpenAddresses();
  bool CreateOutput();
  Byte WriteRecordPages(const Text& line, const AddressBlock& address);
  std::optional<PageBarcode> BarcodeFor(const Text& line, const AddressBlock& address, int place);
  bool WriteRecords();
  bool WriteSummaryPages(int kind, uint32_t count);
  bool CloseFiles();
  bool ReadFormFeeds(bool& feeds);
  void FinishRun();

  Program& p_;
  const MailerFiles& files_;
  MailerOutcome outcome_;
  std::unique_ptr<AddressLines> addressFile_;
  FileHandle outputFile_ = kNoFile;
  MailerOutput output_;
  std::unique_ptr<PageSink> pages_;
  std::unique_ptr<TemplateImage> image_;
  ImbRun barcodes_;
  bool toldTextUnderBarcode_ = false;
};

void GenerationRun::Fail(Byte code, const Text& name) {
  // No failure to report: the run just stops.
  if (code == kNoMoreFiles) return;
  outcome_.errorLine = ShowDiskErrorRows(p_, code, name);
  CloseAfterFailure();
}

void GenerationRun::CloseAfterFailure() {
  if (addressFile_) addressFile_->Close();
  if (outputFile_ != kNoFile) p_.platform.CloseFile(outputFile_);
  outputFile_ = kNoFile;
}

bool GenerationRun::ReadTemplate() {
  const Text& name = files_.TemplateFileName;
  FileHandle file = kNoFile;
  // The template is closed with the report of a failure.
  const auto failed = [&](Byte code) {
    Fail(code, name);
    if (file != kNoFile) p_.platform.CloseFile(file);
    return false;
  };
  Byte code = p_.platform.OpenFile(name, OpenMode::Read, file);
  if (code != kOk) {
    file = kNoFile;
    return failed(code);
  }
  uint32_t done = 0;
  code = p_.platform.ReadFile(file, image_->data() + 1, kTemplateImageSize, done);
  // A line of the wrong length is named before the read's own report (a
  // template too short), or alone when the pages will only come out shifted.
  if (code == kOk) NameTemplateLineFault(p_, name, image_->data() + 1, done);
  if (code != kOk || done != kTemplateImageSize) return failed(kReadFault);

  code = p_.platform.CloseFile(file);
  file = kNoFile;
  return Succeeded(code, name);
}

bool GenerationRun::OpenAddresses() {
  std::unique_ptr<AddressRefusal> refusal;
  const Byte code = OpenAddressLines(p_, files_, addressFile_, refusal);
  if (refusal) {
    ShowFailureRows(p_, refusal->rows);
    outcome_.errorLine = refusal->errorLine;
    outcome_.exitCode = refusal->exitCode;
    return false;
  }
  return Succeeded(code, addressFile_ ? addressFile_->CurrentName() : files_.AddressFileName);
}

bool GenerationRun::CreateOutput() {
  const Text& name = files_.OutputFileName;
  DirSearch search;
  DirEntryInfo found;
  Byte code = p_.platform.FindFirst(name, kAttrAll, search, found);
  if (code == kOk && !IsOutputDeviceName(name)) code = kWillNotOverwrite;
  if (code != kNoMoreFiles && !Succeeded(code, name)) return false;

  // Exclusive, so a file that appeared since the search is not overwritten;
  // a file takes its name only once it is whole, and a PDF that is not
  // finished is no document and goes again. Printer text goes as it comes.
  const bool whole = pages_->IsDocument() || !IsOutputDeviceName(name);
  code = p_.platform.CreateFile(name, whole ? CreateMode::Provisional : CreateMode::Exclusive,
                                outputFile_);
  if (code != kOk) outputFile_ = kNoFile;
  if (code == kFileExists) code = kWillNotOverwrite;
  if (!Succeeded(code, name)) return false;

  return Succeeded(pages_->Begin(), name);
}

// The page that travels (page 1, 3 or 4: the place of index place) carries
// the record's barcode under its address; the template's own text under a
// barcode is told of once.
std::optional<PageBarcode> GenerationRun::BarcodeFor(const Text& line, const AddressBlock& address,
                                                     int place) {
  if (!barcodes_.Active()) return std::nullopt;
  const int position = AddressPlace[static_cast<size_t>(place)];
  std::optional<PageBarcode> barcode = barcodes_.For(line, address, PlaceLine(position));
  if (barcode && !toldTextUnderBarcode_ &&
      TemplateTextUnder(*image_, PlacePage(position), *barcode)) {
    toldTextUnderBarcode_ = true;
    p_.platform.WriteErrorLine(files_.TemplateFileName.str() +
                               ": the template has text where the barcode goes below the "
                               "address on page " +
                               std::to_string(PlacePage(position)) +
                               "; the barcode is printed over it");
  }
  return barcode;
}

// Writes the pages of one selected record and counts what it asks for.
Byte GenerationRun::WriteRecordPages(const Text& line, const AddressBlock& address) {
  const TemplateImage& image = *image_;
  const Byte marker = line[0];
  const int place = marker == '-' ? 3 : marker == '+' ? 4 : 0;
  const std::optional<PageBarcode> barcode = BarcodeFor(line, address, place);
  const PageBarcode* drawn = barcode ? &*barcode : nullptr;
  if (marker == '-') return WritePages(image, *pages_, 3, 1, drawn);
  if (marker == '+') return WritePages(image, *pages_, 4, 1, drawn);
  const Byte code = WritePages(image, *pages_, 1, 2, drawn);
  if (code != kOk) return code;
  if (marker == '|')
    ++outcome_.Label525Count;
  else if (marker == '~')
    ++outcome_.Label35Count;
  else
    ++outcome_.JacketCount;
  return kOk;
}

bool GenerationRun::WriteRecords() {
  const Text& outputName = files_.OutputFileName;
  Text line;
  while (!addressFile_->AtEnd()) {
    if (const Byte code = addressFile_->ReadLine(line); code != kOk) {
      // The report closes the output: what was gathered for it goes first.
      if (!Succeeded(pages_->Flush(), outputName)) return false;
      if (const std::unique_ptr<AddressRefusal> refusal = addressFile_->ReadRefusal()) {
        ShowFailureRows(p_, refusal->rows);
        outcome_.errorLine = refusal->errorLine;
        CloseAfterFailure();
        return false;
      }
      Fail(code, addressFile_->CurrentName());
      return false;
    }
    ++outcome_.LinesRead;
    WriteStatus(p_, {"READ LINE #", Digits(outcome_.LinesRead)});

    if (line.empty() || line[0] == ' ') continue;
    const AddressBlock address = AssembleAddress(line);
    PlaceAddress(*image_, address);
    if (!Succeeded(WriteRecordPages(line, address), outputName)) return false;

    ++outcome_.ItemsWritten;
    WriteStatus(p_, {"                      W/P ITM #", Digits(outcome_.ItemsWritten),
                     " FRM ADDRESS DATA FILE LN #", Digits(outcome_.LinesRead)});
  }
  return true;
}

// After the last record: kind 1 writes page 5 (disk jackets), kind 2 page 6
// (3.5" label pages), kind 3 page 7 (5.25" label pages), count times, with a
// status row of its own.
bool GenerationRun::WriteSummaryPages(int kind, uint32_t count) {
  if (count == 0) return true;
  static constexpr std::string_view kKindTexts[] = {"DISK JACKET #", "3.5\" LABEL PAGE #",
                                                    "5.25\" LABEL PAGE #"};
  WriteLineEnd(p_);
  for (uint32_t i = 1; i <= count; ++i) {
    if (!Succeeded(WritePages(*image_, *pages_, kind + 4, 1), files_.OutputFileName)) return false;
    WriteStatus(p_, {"WRITTEN/PRINTED ", kKindTexts[kind - 1], Digits(i)});
  }
  return true;
}

bool GenerationRun::CloseFiles() {
  if (!Succeeded(pages_->Finish(), files_.OutputFileName)) return false;
  const Byte code = p_.platform.CloseFile(outputFile_);
  outputFile_ = kNoFile;
  if (!Succeeded(code, files_.OutputFileName)) return false;
  return Succeeded(addressFile_->Close(), addressFile_->CurrentName());
}

// form-feeds = yes: the printer gets a form feed after every page.
bool GenerationRun::ReadFormFeeds(bool& feeds) {
  const UserSettings user(p_.platform);
  SettingRefusal refusal;
  if (user.GetYesNo("form-feeds", feeds, refusal)) return true;
  outcome_.errorLine = ShowPdfRefusal(p_, PdfRefusalOf(refusal));
  return false;
}

void GenerationRun::FinishRun() {
  WriteLineEnd(p_);
  WriteLineEnd(p_);
  // A paper too small for a template page still gets the PDF, and is told.
  if (const PdfSettings* settings = pages_->Settings()) {
    int columns = 0, lines = 0;
    PdfPageCutOff(*settings, columns, lines);
    if (columns > 0 || lines > 0) {
      std::string paper = settings->paperName;
      for (char& c : paper) c = static_cast<char>(UpperCaseChar(static_cast<Byte>(c)));
      const std::string words = "the " + paper + " paper cuts off " + std::to_string(columns) +
                                " columns and " + std::to_string(lines) + " lines of every page";
      p_.platform.WriteErrorLine(files_.OutputFileName.str() + ": " + words);
      Write(p_, TitlePrefix);
      Write(p_, UpperCase(Text(words)));
      WriteLineEnd(p_);
    }
  }
  // A run that printed nothing says why, however fine it went otherwise.
  if (outcome_.ItemsWritten == 0) {
    p_.platform.WriteErrorLine(files_.AddressFileName.str() +
                               ": no record is selected (a mark in column 1 selects one); the "
                               "output holds no mailer");
    Write(p_, TitlePrefix);
    Write(p_, "NO RECORD IS SELECTED (A MARK IN COLUMN 1 SELECTS ONE)");
    WriteLineEnd(p_);
  }
  Write(p_, TitlePrefix);
  Write(p_, "OPERATION SUCCESSFUL");
  WriteLineEnd(p_);
  outcome_.completed = true;
}

MailerOutcome GenerationRun::Run() {
  // fontconfig and cairo may have words for standard error: kept from the
  // screen, and told after it.
  const bool pdf = IsPdfOutputName(files_.OutputFileName);
  if (pdf) p_.platform.CatchLibraryMessages(true);
  RunSteps();
  barcodes_.End(p_, outcome_.completed, files_.OutputFileName);
  if (pdf) p_.platform.CatchLibraryMessages(false);
  return outcome_;
}

void GenerationRun::RunSteps() {
  const Text& templateName = files_.TemplateFileName;
  const Text& addressName = files_.AddressFileName;
  const Text& outputName = files_.OutputFileName;
  if (templateName == addressName || templateName == outputName || addressName == outputName) {
    Fail(kNamesNotDistinct, templateName);
    return;
  }
  // Only the addresses may be several files.
  if (HasWildcards(templateName.view()) || HasWildcards(outputName.view())) {
    const bool isTemplate = HasWildcards(templateName.view());
    const Text& name = isTemplate ? templateName : outputName;
    const Byte code = isTemplate ? kFileNotFound : kAccessDenied;
    ShowDiskErrorRows(p_, code, name);
    outcome_.errorLine = name.str() + ": " + std::string(kNoSingleFileWords) + " (code " +
                         std::to_string(code) + ")";
    return;
  }
  image_ = std::make_unique<TemplateImage>();
  if (!ReadTemplate()) return;
  if (!OpenAddresses()) return;
  if (IsPdfOutputName(outputName)) {
    pages_ = PreparePdfOutput(p_, outputName, output_, outcome_.errorLine);
    // A run to nowhere takes no serials.
    if (!pages_ ||
        (DeviceOf(outputName) != Device::Nul && !barcodes_.Begin(p_, files_, outcome_.errorLine))) {
      CloseAfterFailure();
      return;
    }
  } else {
    bool formFeeds = false;
    if (DeviceOf(outputName) == Device::Prn && !ReadFormFeeds(formFeeds)) {
      CloseAfterFailure();
      return;
    }
    pages_ = MakeBytePages(output_, formFeeds);
  }
  if (!CreateOutput() || !WriteRecords()) return;

  if (!WriteSummaryPages(DiskJackets, outcome_.JacketCount)) return;
  outcome_.Label35Count = static_cast<uint32_t>(LabelPagesFor(outcome_.Label35Count));
  if (!WriteSummaryPages(Label35Pages, outcome_.Label35Count)) return;
  outcome_.Label525Count = static_cast<uint32_t>(LabelPagesFor(outcome_.Label525Count));
  if (!WriteSummaryPages(Label525Pages, outcome_.Label525Count)) return;

  if (CloseFiles()) FinishRun();
}

}  // namespace

MailerOutcome GenerateMailers(Program& p, const MailerFiles& files) {
  return GenerationRun(p, files).Run();
}

void AwaitKeyAfterRun(Program& p, const MailerOutcome& outcome) {
  if (!outcome.completed && outcome.errorLine.empty()) return;
  AwaitKeyAfterReport(p);
}

void EndProgramAfterRun(Program& p, const MailerOutcome& outcome) {
  if (outcome.completed) {
    Write(p, PressAnyKeyText);
    WaitAnyKey(p);
    RestoreAndExit(p, 0);
  }
  if (outcome.errorLine.empty()) RestoreAndExit(p, 0);  // nothing was reported
  EndAfterReport(p, outcome.errorLine, outcome.exitCode);
}

}  // namespace pt
