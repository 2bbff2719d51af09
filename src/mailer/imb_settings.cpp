#include "mailer/imb_settings.h"

#include <algorithm>
#include <charconv>

#include "mailer/imb_barcode.h"

namespace pt {

namespace {

bool AllDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<uint64_t> Number(std::string_view digits) {
  uint64_t n = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

bool Refuse(const UserSettings& settings, std::string_view key, std::string reason,
            SettingRefusal& refusal) {
  refusal = settings.RefusalOf(key, std::move(reason));
  return false;
}

}  // namespace

bool ReadImbSettings(const UserSettings& settings, ImbSettings& imb, SettingRefusal& refusal) {
  imb = ImbSettings();
  std::string mailerId, serviceType, barcodeId = imb.barcodeId, firstSerial;
  if (!settings.GetText("imb-mailer-id", mailerId, refusal) ||
      !settings.GetText("imb-service-type", serviceType, refusal) ||
      !settings.GetText("imb-barcode-id", barcodeId, refusal) ||
      !settings.GetText("imb-first-serial", firstSerial, refusal) ||
      !settings.GetYesNo("imb-human-readable", imb.humanReadable, refusal))
    return false;
  if (mailerId.empty()) return true;
  const bool six = mailerId.size() == 6 && mailerId[0] != '9';
  const bool nine = mailerId.size() == 9 && mailerId[0] == '9';
  if (!AllDigits(mailerId) || !(six || nine))
    return Refuse(settings, "imb-mailer-id",
                  "is not a mailer ID: 6 digits beginning 0 to 8, or 9 digits beginning with 9",
                  refusal);
  if (serviceType.empty())
    return Refuse(settings, "imb-service-type",
                  "must be set with the mailer ID: the 3-digit service type ID (STID) from the "
                  "USPS's STID table",
                  refusal);
  if (serviceType.size() != 3 || !AllDigits(serviceType))
    return Refuse(settings, "imb-service-type",
                  "is not a service type ID: the 3 digits of the USPS's STID table", refusal);
  if (barcodeId.size() != 2 || !AllDigits(barcodeId) || barcodeId[1] > '4')
    return Refuse(settings, "imb-barcode-id",
                  "is not a barcode ID: 2 digits, the second of them 0 to 4", refusal);
  if (!firstSerial.empty()) {
    const std::optional<uint64_t> n = Number(firstSerial);
    if (!n || !AllDigits(firstSerial) || *n >= ImbSerialRange(mailerId))
      return Refuse(settings, "imb-first-serial",
                    "is not a serial of this mailer ID: up to " +
                        std::to_string(15 - mailerId.size()) + " digits",
                    refusal);
    imb.firstSerial = n;
  }
  imb.mailerId = mailerId;
  imb.serviceType = serviceType;
  imb.barcodeId = barcodeId;
  return true;
}

bool ReserveImbSerials(std::string& contents, const ImbSettings& imb, uint64_t count,
                       ImbSerials& reserved) {
  uint64_t next = 0;
  if (const std::optional<std::string> remembered = RememberedValue(contents, imb.mailerId))
    next = Number(*remembered).value_or(0);
  if (imb.firstSerial && *imb.firstSerial > next) next = *imb.firstSerial;
  const uint64_t range = ImbSerialRange(imb.mailerId);
  if (next > range || count > range - next) return false;
  reserved = {next, next + count};
  if (count > 0) SetRememberedValue(contents, imb.mailerId, std::to_string(reserved.end));
  return true;
}

bool GiveBackImbSerials(std::string& contents, const ImbSettings& imb, const ImbSerials& reserved,
                        uint64_t used) {
  if (used >= reserved.end) return false;
  const std::optional<std::string> remembered = RememberedValue(contents, imb.mailerId);
  if (!remembered || Number(*remembered) != reserved.end) return false;
  SetRememberedValue(contents, imb.mailerId, std::to_string(std::max(used, reserved.first)));
  return true;
}

}  // namespace pt
