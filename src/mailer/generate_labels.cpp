// Address labels: the five address lines of every selected record, one a
// label, on sheets of label stock, as a PDF; and where the next run of the
// same sheet starts.
#include <string>

#include "mailer/generation_steps.h"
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
    refusal.code = kSettingRefused;
    refusal.cause = setting.Cause();
    refusal.rows[0] = "THE SETTINGS FILE CANNOT BE READ:";
    refusal.rows[1] = setting.reason;
    return nullptr;
  }
  if (part.empty()) return FindLabelSheet(pdf.paperName == "a4" ? "L7160" : "5160");
  if (const LabelSheet* sheet = FindLabelSheet(part)) return sheet;
  setting = user.RefusalOf("labels",
                           "is not a label sheet this version knows (" + LabelSheetList() + ")");
  refusal.code = kSettingRefused;
  refusal.cause = setting.Cause();
  refusal.rows[0] = "THE LABELS SETTING \"" + part.substr(0, 20) + "\" IS NOT A SHEET I KNOW:";
  refusal.rows[1] = LabelSheetList().substr(0, 79);
  return nullptr;
}

void Remember(Program& p, const LabelSheet& sheet, int next) {
  std::string why;
  const Byte code = UpdateRemembered(
      p.platform, kLabelsNextFile,
      [&](std::string& contents) {
        SetRememberedValue(contents, SheetKey(sheet), std::to_string(next));
        return true;
      },
      why);
  if (code != kOk)
    p.platform.WriteErrorLine(p.platform.SettingsFolder() + "/" + std::string(kLabelsNextFile) +
                              ": the next free label is not remembered: " + why);
}

bool WriteLabels(Program& p, LabelPages& pages) {
  MailerState& m = MailerOf(p);
  TextReader& in = p.files.TextInputFile;
  while (!in.AtEnd()) {
    if (const Byte code = in.ReadLine(m.CurrentRecordLine); code != kOk) {
      ReportDiskError(p, code, m.AddressFileName);
      return false;
    }
    ++m.LinesRead;
    WriteStatus(p, {"READ LINE #", Digits(m.LinesRead)});
    const Text& line = m.CurrentRecordLine;
    // A record line with a marker; continuation lines begin with spaces.
    if (line.empty() || line[0] == ' ') continue;
    AssembleAddress(p);
    if (!Succeeded(p, pages.Add(m.AddressLines), m.OutputFileName)) return false;
    ++m.ItemsWritten;
    WriteStatus(p, {"                      W/P ITM #", Digits(m.ItemsWritten),
                    " FRM ADDRESS DATA FILE LN #", Digits(m.LinesRead)});
  }
  return true;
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

const LabelSheet* SheetForLabels(Program& p, const Text& named) {
  PdfSettings pdf;
  PdfRefusal refusal;
  if (ReadPdfSettings(p.platform, MailerOf(p).OutputFileName, pdf, refusal) != kOk)
    return FindLabelSheet(named.empty() ? Text("5160").view() : named.view());
  const LabelSheet* sheet = ChooseSheet(p, named, pdf, refusal);
  return sheet != nullptr ? sheet : FindLabelSheet("5160");
}

void GenerateLabels(Program& p, const Text& sheetName, int first) {
  MailerState& m = MailerOf(p);
  m.LinesRead = m.ItemsWritten = 0;
  const Text& addressName = m.AddressFileName;
  const Text& outputName = m.OutputFileName;
  if (addressName == outputName) {
    ReportDiskError(p, kNamesNotDistinct, addressName);
    return;
  }
  PdfSettings settings;
  PdfRefusal refusal;
  const LabelSheet* sheet = nullptr;
  if (ReadPdfSettings(p.platform, outputName, settings, refusal) == kOk)
    sheet = ChooseSheet(p, sheetName, settings, refusal);
  if (sheet != nullptr &&
      !CheckPdfOrigin(settings, sheet->left + sheet->margin, sheet->top + sheet->margin, refusal))
    sheet = nullptr;
  if (sheet == nullptr) {
    ReportPdfRefusal(p, refusal);
    return;
  }
  if (first == 0) first = RememberedFirstLabel(p.platform, *sheet);
  if (first < 1 || first > sheet->Labels()) {
    ShowFailure(p,
                {Text("THE FIRST LABEL MUST BE FROM 1 TO " + std::to_string(sheet->Labels()) +
                      " ON SHEET " + std::string(sheet->part))},
                "--first " + std::to_string(first) + ": sheet " + std::string(sheet->part) +
                    " holds labels 1 to " + std::to_string(sheet->Labels()) + " (code 10)");
    return;
  }
  if (!Succeeded(p, p.files.TextInputFile.Open(p.platform, addressName, kAddressBufferSize),
                 addressName))
    return;
  MailerOutput output(p.platform, p.files.BinaryOutputFile, OutputBlockSize(p));
  LabelPages pages(settings, *sheet, first, output.DocumentSink());
  if (!CreateOutput(p, output, false) || !WriteLabels(p, pages)) return;
  if (!Succeeded(p, pages.Finish(), outputName) || !CloseFiles(p, output)) return;
  if (DeviceOf(outputName) != Device::Nul) Remember(p, *sheet, pages.NextFree());
  FinishRun(p, {});
}

}  // namespace pt
