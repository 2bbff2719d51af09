#include "mailer/imb_run.h"

#include <algorithm>

#include "address_record/address_record.h"

namespace pt {

namespace {

// The field as it stands in the record, without the space the reader adds.
std::string FieldAsStored(const Text& recordLine, int n) {
  std::string field = GetField(recordLine, n).str();
  while (!field.empty() && field.back() == ' ') field.pop_back();
  return field;
}

// A record line that the generator writes pages for.
bool IsSelected(const Text& line) { return !line.empty() && line[0] != ' '; }

// The pieces of the address file that will take a barcode, read as the
// generator reads it; a file that cannot be read counts what it gave (the
// run reports the failure itself).
uint64_t CountPieces(Program& p, const MailerFiles& files) {
  std::unique_ptr<AddressLines> reader;
  std::unique_ptr<AddressRefusal> refusal;
  if (OpenAddressLines(p, files, reader, refusal) != kOk || !reader) return 0;
  reader->CountOnly();
  uint64_t pieces = 0;
  Text line;
  std::string routing;
  while (!reader->AtEnd() && reader->ReadLine(line) == kOk)
    if (IsSelected(line) && RecordTakesImb(line, routing)) ++pieces;
  reader->Close();
  return pieces;
}

// Shows a setting that cannot be used as a report does; its line for
// standard error.
std::string ShowRefusal(Program& p, const SettingRefusal& setting) {
  const std::string what = setting.key.empty() ? setting.where : setting.key;
  ShowFailureRows(
      p, {Text(std::string_view("THE SETTING " + what + " " + QuotedSettingValue(setting.value) +
                                " CANNOT BE USED:")),
          Text(std::string_view("{" + setting.reason + "}")),
          Text(std::string_view("{" + setting.where + "}"))});
  return setting.Cause() + " (code " + std::to_string(kSettingRefused) + ")";
}

std::string Spaced(const std::string& barcodeId, const std::string& serviceType,
                   const std::string& mailerId, const std::string& serial,
                   const std::string& routing) {
  std::string digits = barcodeId + " " + serviceType + " " + mailerId + " " + serial;
  if (!routing.empty()) digits += " " + routing;
  return digits;
}

}  // namespace

bool TemplateTextUnder(const TemplateImage& image, int page, const PageBarcode& barcode) {
  // The bars' top is 1/16 inch into the line below the address, and with
  // their quiet zone they reach into the next; the digits one line further.
  // Across: the quiet zone before the first bar to the one after the last.
  const int lastLine = barcode.lastLine + (barcode.digits.empty() ? 2 : 3);
  const int firstColumn = barcode.column - 2;
  const int lastColumn = barcode.column + 30;
  for (int line = barcode.lastLine + 1; line <= std::min(lastLine, 58); ++line)
    for (int column = std::max(firstColumn, 1); column <= std::min(lastColumn, 79); ++column) {
      const Byte c = image[static_cast<size_t>(PagePosition(page) + (line - 1) * kTemplateLineSize +
                                               column - 1)];
      if (c > ' ' && c != 0xFF) return true;
    }
  return false;
}

bool RecordTakesImb(const Text& recordLine, std::string& routing) {
  if (!TakesImb(GetField(recordLine, kStateCodeField))) return false;
  routing = ImbRoutingCode(FieldAsStored(recordLine, kPostalCodeField));
  return !routing.empty();
}

bool ImbRun::ReadSettings(Program& p, std::string& errorLine) {
  SettingRefusal refusal;
  if (ReadImbSettings(UserSettings(p.platform), settings_, refusal)) return true;
  errorLine = ShowRefusal(p, refusal);
  return false;
}

bool ImbRun::Reserve(Program& p, const MailerFiles& files, std::string& errorLine) {
  const UserSettings settings(p.platform);
  SettingRefusal refusal;
  const uint64_t pieces = CountPieces(p, files);
  bool inRange = true;
  std::string why;
  const Byte code = UpdateRemembered(
      p.platform, kImbSerialsFile,
      [&](std::string& contents) {
        inRange = ReserveImbSerials(contents, settings_, pieces, reserved_);
        return inRange && pieces > 0;
      },
      why);
  if (!inRange) {
    refusal = settings.RefusalOf("imb-mailer-id", "has not the " + std::to_string(pieces) +
                                                      " serials left that this run needs");
    refusal.value = settings_.mailerId;
    errorLine = ShowRefusal(p, refusal);
    settings_ = ImbSettings();
    return false;
  }
  if (code != kOk) {
    refusal = SettingRefusal{p.platform.SettingsFolder() + "/" + std::string(kImbSerialsFile), "",
                             "", "the serials cannot be kept: " + why};
    errorLine = ShowRefusal(p, refusal);
    settings_ = ImbSettings();
    return false;
  }
  next_ = reserved_.first;
  return true;
}

std::optional<PageBarcode> ImbRun::For(const Text& recordLine, const AddressBlock& address,
                                       int placeLine) {
  // A record outside the US is no piece of the mailing: not counted.
  if (!TakesImb(GetField(recordLine, kStateCodeField))) return std::nullopt;
  std::string routing;
  if (!RecordTakesImb(recordLine, routing) || next_ >= reserved_.end) {
    ++without_;
    return std::nullopt;
  }
  PageBarcode barcode;
  const std::string tracking =
      ImbTrackingCode(settings_.barcodeId, settings_.serviceType, settings_.mailerId, next_);
  if (!EncodeImb(tracking, routing, barcode.bars)) {
    ++without_;
    return std::nullopt;
  }
  int printed = 0;
  for (const Text& line : address) printed += line.empty() ? 0 : 1;
  barcode.lastLine = placeLine + std::max(printed, 1) - 1;
  if (settings_.humanReadable)
    barcode.digits = Spaced(settings_.barcodeId, settings_.serviceType, settings_.mailerId,
                            tracking.substr(5 + settings_.mailerId.size()), routing);
  ++next_;
  ++barcodes_;
  (routing.size() == 5 ? routing5_ : routing.size() == 9 ? routing9_ : routing11_)++;
  return barcode;
}

void ImbRun::End(Program& p, bool completed, const Text& outputName) {
  if (!Active()) return;
  // What was reserved and not used goes back, when no run took serials after
  // it. A failed run's file is gone, so all of its serials go back; pages
  // already sent to the printer may still be mailed, so theirs stay used.
  const bool printed = DeviceOf(outputName) == Device::Prn;
  const uint64_t used = completed || printed ? next_ : reserved_.first;
  if (used < reserved_.end) {
    std::string why;
    UpdateRemembered(
        p.platform, kImbSerialsFile,
        [&](std::string& contents) {
          return GiveBackImbSerials(contents, settings_, reserved_, used);
        },
        why);
  }
  if (!completed) return;
  std::string row = std::string(TitlePrefix) + std::to_string(barcodes_) + " BARCODES, " +
                    std::to_string(without_) + " WITHOUT";
  if (barcodes_ > 0)
    row += "; SERIALS " + std::to_string(reserved_.first) + " TO " + std::to_string(next_ - 1);
  Write(p, Text(std::string_view(row)));
  WriteLineEnd(p);
  Write(p, Text(std::string_view(std::string(TitlePrefix) + "ROUTING CODES OF 5 DIGITS " +
                                 std::to_string(routing5_) + ", OF 9 DIGITS " +
                                 std::to_string(routing9_) + ", OF 11 DIGITS " +
                                 std::to_string(routing11_))));
  WriteLineEnd(p);
  if (barcodes_ > 0)
    p.platform.WriteErrorLine(outputName.str() + ": barcode serials " +
                              std::to_string(reserved_.first) + " to " + std::to_string(next_ - 1));
}

}  // namespace pt
