#include <cstring>

#include "mailer/generation_steps.h"
#include "mailer/mailer.h"
#include "mailer/pdf_pages.h"
#include "platform/ascii.h"
#include "settings/settings.h"

namespace pt {

namespace {

Byte WritePages(const TemplateImage& image, MailerOutput& output, int firstPage, int pages) {
  return output.Write(image.data() + PagePosition(firstPage),
                      static_cast<uint32_t>(pages * kTemplatePageSize));
}

bool ReadTemplate(Program& p, TemplateImage& image) {
  const Text& name = MailerOf(p).TemplateFileName;
  FileHandle& file = p.files.BinaryInputFile;
  Byte code = p.platform.OpenFile(name, OpenMode::Read, file);
  if (code != kOk) file = kNoFile;
  if (!Succeeded(p, code, name)) return false;

  uint32_t done = 0;
  code = p.platform.ReadFile(file, image.data() + 1, kTemplateImageSize, done);
  if (code != kOk || done != kTemplateImageSize) code = kReadFault;
  if (!Succeeded(p, code, name)) return false;

  code = p.platform.CloseFile(file);
  file = kNoFile;
  return Succeeded(p, code, name);
}

// Prints the address into the first place, its five lines blanked first so
// a short address leaves nothing of a longer one before it, and copies that
// place into the other four.
void PlaceAddress(Program& p, TemplateImage& image) {
  const auto placeLine = [&](int place, int i) {
    return image.data() + place + i * kTemplateLineSize;
  };
  const int first = AddressPlace[0];
  for (int i = 0; i < kAddressPlaceLines; ++i) std::memset(placeLine(first, i), ' ', FieldWidth);
  int position = first;
  for (const Text& line : MailerOf(p).AddressLines) PlaceAddressLine(image, line, position);
  for (size_t n = 1; n < AddressPlace.size(); ++n)
    for (int i = 0; i < kAddressPlaceLines; ++i)
      std::memcpy(placeLine(AddressPlace[n], i), placeLine(first, i), FieldWidth);
}

// Writes the pages of one selected record and counts what it asks for.
Byte WriteRecordPages(Program& p, const TemplateImage& image, MailerOutput& output, Byte marker) {
  MailerState& m = MailerOf(p);
  if (marker == '-') return WritePages(image, output, 3, 1);
  if (marker == '+') return WritePages(image, output, 4, 1);
  const Byte code = WritePages(image, output, 1, 2);
  if (code != kOk) return code;
  if (marker == '|')
    ++m.Label525Count;
  else if (marker == '~')
    ++m.Label35Count;
  else
    ++m.JacketCount;
  return kOk;
}

bool WriteRecords(Program& p, TemplateImage& image, MailerOutput& output) {
  MailerState& m = MailerOf(p);
  TextReader& in = p.files.TextInputFile;
  const Text& addressName = MailerOf(p).AddressFileName;
  while (!in.AtEnd()) {
    if (const Byte code = in.ReadLine(m.CurrentRecordLine); code != kOk) {
      // The report closes the output: what was gathered for it goes first.
      if (!Succeeded(p, output.Flush(), MailerOf(p).OutputFileName)) return false;
      ReportDiskError(p, code, addressName);
      return false;
    }
    ++m.LinesRead;
    WriteStatus(p, {"READ LINE #", Digits(m.LinesRead)});

    const Text& line = m.CurrentRecordLine;
    if (line.empty() || line[0] == ' ') continue;
    AssembleAddress(p);
    PlaceAddress(p, image);
    if (!Succeeded(p, WriteRecordPages(p, image, output, line[0]), MailerOf(p).OutputFileName))
      return false;

    ++m.ItemsWritten;
    WriteStatus(p, {"                      W/P ITM #", Digits(m.ItemsWritten),
                    " FRM ADDRESS DATA FILE LN #", Digits(m.LinesRead)});
  }
  return true;
}

// form-feeds = yes: the printer gets a form feed after every page.
bool PrepareFormFeeds(Program& p, MailerOutput& output) {
  const UserSettings user(p.platform);
  bool feeds = false;
  SettingRefusal refusal;
  if (!user.GetYesNo("form-feeds", feeds, refusal)) {
    ReportPdfRefusal(p, PdfRefusalOf(refusal));
    return false;
  }
  if (feeds) output.PutFormFeeds();
  return true;
}

// A paper too small for a template page still gets the PDF, and is told.
std::vector<std::string> PaperCutOffRows(Program& p, const MailerOutput& output) {
  const PdfSettings* settings = output.Settings();
  int columns = 0, lines = 0;
  if (settings == nullptr) return {};
  PdfPageCutOff(*settings, columns, lines);
  if (columns == 0 && lines == 0) return {};
  std::string paper = settings->paperName;
  for (char& c : paper) c = static_cast<char>(UpperCaseChar(static_cast<Byte>(c)));
  const std::string words = "the " + paper + " paper cuts off " + std::to_string(columns) +
                            " columns and " + std::to_string(lines) + " lines of every page";
  p.platform.WriteErrorLine(MailerOf(p).OutputFileName.str() + ": " + words);
  std::string row = words;
  for (char& c : row) c = static_cast<char>(UpperCaseChar(static_cast<Byte>(c)));
  return {row};
}

}  // namespace

// Sent to the console as one string. The row is rewritten for every line read,
// so it is put together where it stands, without texts of its own.
void WriteStatus(Program& p, std::initializer_list<std::string_view> parts) {
  char row[Text::kMaxLength];
  size_t size = 0;
  row[size++] = kCr;
  for (std::string_view part : parts) {
    part = part.substr(0, sizeof row - size);
    std::memcpy(row + size, part.data(), part.size());
    size += part.size();
  }
  Write(p, std::string_view(row, size));
}

uint32_t OutputBlockSize(Program& p) {
  const Device device = DeviceOf(MailerOf(p).OutputFileName);
  return device == Device::Con || device == Device::Nul ? 0 : p.platform.WriteBlockSize();
}

bool CreateOutput(Program& p, MailerOutput& output, bool formFeed) {
  const Text& name = MailerOf(p).OutputFileName;
  DirSearch search;
  DirEntryInfo found;
  Byte code = p.platform.FindFirst(name, kAttrAll, search, found);
  if (code == kOk && !IsOutputDeviceName(name)) code = kWillNotOverwrite;
  if (code != kNoMoreFiles && !Succeeded(p, code, name)) return false;

  // Exclusive, so a file that appeared since the search is not overwritten;
  // a PDF that is not finished is no document and goes again.
  FileHandle& file = p.files.BinaryOutputFile;
  code = p.platform.CreateFile(
      name, output.IsPdf() ? CreateMode::Provisional : CreateMode::Exclusive, file);
  if (code != kOk) file = kNoFile;
  if (code == kFileExists) code = kWillNotOverwrite;
  if (!Succeeded(p, code, name)) return false;

  if (!formFeed) return true;
  const Byte feed = kFormFeed;
  return Succeeded(p, output.Write(&feed, 1), name);
}

bool CloseFiles(Program& p, MailerOutput& output) {
  if (!Succeeded(p, output.Finish(), MailerOf(p).OutputFileName)) return false;
  FileHandle& file = p.files.BinaryOutputFile;
  const Byte code = p.platform.CloseFile(file);
  file = kNoFile;
  if (!Succeeded(p, code, MailerOf(p).OutputFileName)) return false;
  return Succeeded(p, p.files.TextInputFile.Close(), MailerOf(p).AddressFileName);
}

void FinishRun(Program& p, const std::vector<std::string>& rows) {
  WriteLineEnd(p);
  WriteLineEnd(p);
  for (const std::string& row : rows) {
    Write(p, TitlePrefix);
    Write(p, row);
    WriteLineEnd(p);
  }
  Write(p, TitlePrefix);
  Write(p, "OPERATION SUCCESSFUL");
  WriteLineEnd(p);
  Write(p, PressAnyKeyText);
  if (p.InteractiveMode) {
    SavedPosition unused;
    ShowMessage(p, Text(), WaitKey | ClearAfter | ShowHelpLine, unused);
    return;
  }
  WaitAnyKey(p);
  RestoreAndExit(p, 0);
}

void WriteSummaryPages(Program& p, const TemplateImage& image, MailerOutput& output, int kind,
                       int count, Byte& code) {
  code = kOk;
  if (count <= 0) return;
  static constexpr std::string_view kKindTexts[] = {"DISK JACKET #", "3.5\" LABEL PAGE #",
                                                    "5.25\" LABEL PAGE #"};
  WriteLineEnd(p);
  for (int i = 1; i <= count; ++i) {
    code = WritePages(image, output, kind + 4, 1);
    if (!Succeeded(p, code, MailerOf(p).OutputFileName)) return;
    WriteStatus(p, {"WRITTEN/PRINTED ", kKindTexts[kind - 1], Digits(i)});
  }
  code = kOk;
}

void GenerateMailers(Program& p) {
  MailerState& m = MailerOf(p);
  m.LinesRead = m.ItemsWritten = m.JacketCount = m.Label35Count = m.Label525Count = 0;

  const Text& templateName = MailerOf(p).TemplateFileName;
  const Text& addressName = MailerOf(p).AddressFileName;
  const Text& outputName = MailerOf(p).OutputFileName;
  if (templateName == addressName || templateName == outputName || addressName == outputName) {
    ReportDiskError(p, kNamesNotDistinct, templateName);
    return;
  }
  const auto image = std::make_unique<TemplateImage>();
  if (!ReadTemplate(p, *image)) return;
  if (!Succeeded(p, p.files.TextInputFile.Open(p.platform, addressName, kAddressBufferSize),
                 addressName))
    return;
  MailerOutput output(p.platform, p.files.BinaryOutputFile, OutputBlockSize(p));
  if (IsPdfOutputName(outputName) && !PreparePdfOutput(p, output)) return;
  if (!IsPdfOutputName(outputName) && DeviceOf(outputName) == Device::Prn &&
      !PrepareFormFeeds(p, output))
    return;
  if (!CreateOutput(p, output, true) || !WriteRecords(p, *image, output)) return;

  Byte code = kOk;
  WriteSummaryPages(p, *image, output, DiskJackets, m.JacketCount, code);
  if (code != kOk) return;
  m.Label35Count = static_cast<uint32_t>(LabelPagesFor(m.Label35Count));
  WriteSummaryPages(p, *image, output, Label35Pages, m.Label35Count, code);
  if (code != kOk) return;
  m.Label525Count = static_cast<uint32_t>(LabelPagesFor(m.Label525Count));
  WriteSummaryPages(p, *image, output, Label525Pages, m.Label525Count, code);
  if (code != kOk) return;

  if (!CloseFiles(p, output)) return;
  FinishRun(p, PaperCutOffRows(p, output));
}

}  // namespace pt
