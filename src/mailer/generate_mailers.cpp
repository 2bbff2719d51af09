#include "mailer/mailer.h"

namespace pt {

namespace {

// One block to the output; a failure or a short write is a write fault,
// whatever the file layer said.
Byte WriteOutput(Program& p, const Byte* bytes, uint32_t count) {
  uint32_t done = 0;
  const Byte code = p.platform.WriteFile(p.files.BinaryOutputFile, bytes, count, done);
  return (code != kOk || done != count) ? kWriteFault : kOk;
}

Byte WritePages(Program& p, int firstPage, int pages) {
  return WriteOutput(p, p.TextBuffer.data() + PagePosition(firstPage),
                     static_cast<uint32_t>(pages * TemplatePageSize));
}

bool ReadTemplate(Program& p) {
  const Text& name = p.TemplateFileName;
  FileHandle& file = p.files.BinaryInputFile;
  // Opened for reading and writing although it is only read, so a read-only
  // template is refused with code 5.
  Byte code = p.platform.OpenFile(name, OpenMode::ReadWrite, file);
  if (code != kOk) file = kNoFile;
  if (!Succeeded(p, code, name)) return false;

  uint32_t done = 0;
  code = p.platform.ReadFile(file, p.TextBuffer.data() + 1, TemplateImageSize, done);
  if (code != kOk || done != TemplateImageSize) code = kReadFault;
  if (!Succeeded(p, code, name)) return false;

  code = p.platform.CloseFile(file);
  file = kNoFile;
  return Succeeded(p, code, name);
}

bool CreateOutput(Program& p) {
  const Text& name = p.OutputFileName;
  DirSearch search;
  DirEntryInfo found;
  Byte code = p.platform.FindFirst(name, kAttrAll, search, found);
  if (code == kOk && !IsDeviceName(name)) code = kWillNotOverwrite;
  if (code != kNoMoreFiles && !Succeeded(p, code, name)) return false;

  // Exclusive, so a file that appeared since the search is not overwritten.
  FileHandle& file = p.files.BinaryOutputFile;
  code = p.platform.CreateFile(name, CreateMode::Exclusive, file);
  if (code != kOk) file = kNoFile;
  if (code == kFileExists) code = kWillNotOverwrite;
  if (!Succeeded(p, code, name)) return false;

  const Byte formFeed = kFormFeed;
  return Succeeded(p, WriteOutput(p, &formFeed, 1), name);
}

// Blanks all 25 place lines, so a short address leaves nothing of a longer
// one before it.
void ClearPlaces(Program& p) {
  static const Text blank(std::string(FieldWidth, ' '));
  for (int place : AddressPlace) {
    int position = place;
    for (int i = 0; i < AddressPlaceLines; ++i) PlaceAddressLine(p, blank, position);
  }
}

void PlaceAddress(Program& p) {
  for (int place : AddressPlace) {
    int position = place;
    for (const Text& line : p.mailer.AddressLines) PlaceAddressLine(p, line, position);
  }
}

// Writes the pages of one selected record and counts what it asks for.
Byte WriteRecordPages(Program& p, Byte marker) {
  MailerState& m = p.mailer;
  if (marker == '-') return WritePages(p, 3, 1);
  if (marker == '+') return WritePages(p, 4, 1);
  const Byte code = WritePages(p, 1, 2);
  if (code != kOk) return code;
  if (marker == '|')
    ++m.Label525Count;
  else if (marker == '~')
    ++m.Label35Count;
  else
    ++m.JacketCount;
  return kOk;
}

bool WriteRecords(Program& p) {
  MailerState& m = p.mailer;
  TextReader& in = p.files.TextInputFile;
  const Text& addressName = p.AddressFileName;
  while (!in.AtEnd()) {
    if (!Succeeded(p, in.ReadLine(m.CurrentRecordLine), addressName)) return false;
    ++m.LinesRead;
    WriteChar(p, kCr);
    Write(p, "READ LINE #");
    Write(p, NumberText(m.LinesRead));

    const Text& line = m.CurrentRecordLine;
    if (line.empty() || line[0] == ' ') continue;
    ClearPlaces(p);
    AssembleAddress(p);
    PlaceAddress(p);
    if (!Succeeded(p, WriteRecordPages(p, line[0]), p.OutputFileName)) return false;

    ++m.ItemsWritten;
    WriteChar(p, kCr);
    Write(p, "                      W/P ITM #");
    Write(p, NumberText(m.ItemsWritten));
    Write(p, " FRM ADDRESS DATA FILE LN #");
    Write(p, NumberText(m.LinesRead));
  }
  return true;
}

bool CloseFiles(Program& p) {
  FileHandle& output = p.files.BinaryOutputFile;
  const Byte code = p.platform.CloseFile(output);
  output = kNoFile;
  if (!Succeeded(p, code, p.OutputFileName)) return false;
  return Succeeded(p, p.files.TextInputFile.Close(), p.AddressFileName);
}

void FinishRun(Program& p) {
  WriteLineEnd(p);
  WriteLineEnd(p);
  Write(p, TitlePrefix);
  Write(p, "OPERATION SUCCESSFUL");
  WriteLineEnd(p);
  Write(p, PressAnyKeyText);
  if (p.InteractiveMode) {
    SavedPosition unused;
    ShowMessage(p, Text(), WaitKey | ClearAfter | ShowHelpLine, unused);
    return;
  }
  Byte first = 0, second = 0;
  WaitKeyPair(p, first, second);
  RestoreAndExit(p, 0);
}

}  // namespace

void WriteSummaryPages(Program& p, int kind, int count, Byte& code) {
  code = kOk;
  if (count <= 0) return;
  static constexpr std::string_view kKindTexts[] = {
      "DISK JACKET #", "3.5\" LABEL PAGE #", "5.25\" LABEL PAGE #"};
  WriteLineEnd(p);
  for (int i = 1; i <= count; ++i) {
    code = WritePages(p, kind + 4, 1);
    if (!Succeeded(p, code, p.OutputFileName)) return;
    WriteChar(p, kCr);
    Write(p, "WRITTEN/PRINTED ");
    Write(p, kKindTexts[kind - 1]);
    Write(p, NumberText(i));
  }
  code = kOk;
}

void GenerateMailers(Program& p) {
  MailerState& m = p.mailer;
  m.LinesRead = m.ItemsWritten = m.JacketCount = m.Label35Count = m.Label525Count = 0;

  const Text& templateName = p.TemplateFileName;
  const Text& addressName = p.AddressFileName;
  const Text& outputName = p.OutputFileName;
  if (templateName == addressName || templateName == outputName || addressName == outputName) {
    ReportDiskError(p, kNamesNotDistinct, templateName);
    return;
  }
  if (!ReadTemplate(p)) return;
  if (!Succeeded(p, p.files.TextInputFile.Open(p.platform, addressName, AddressBufferSize),
               addressName))
    return;
  if (!CreateOutput(p) || !WriteRecords(p)) return;

  Byte code = kOk;
  WriteSummaryPages(p, DiskJackets, m.JacketCount, code);
  if (code != kOk) return;
  m.Label35Count = static_cast<uint32_t>(LabelPagesFor(m.Label35Count));
  WriteSummaryPages(p, Label35Pages, m.Label35Count, code);
  if (code != kOk) return;
  m.Label525Count = static_cast<uint32_t>(LabelPagesFor(m.Label525Count));
  WriteSummaryPages(p, Label525Pages, m.Label525Count, code);
  if (code != kOk) return;

  if (!CloseFiles(p)) return;
  FinishRun(p);
}

}  // namespace pt
