#pragma once
// What the user sets for the Intelligent Mail barcode (the imb- keys of the
// settings file), and the serials a run reserves for its pieces, remembered
// per mailer ID so that no two pieces of one mailer share a serial.
#include <cstdint>
#include <optional>
#include <string>

#include "settings/settings.h"

namespace pt {

struct ImbSettings {
  // Empty: no barcode at all.
  std::string mailerId;
  std::string serviceType;
  std::string barcodeId = "00";
  std::optional<uint64_t> firstSerial;
  bool humanReadable = false;
};

// Reads the imb- keys: true with them, or false with the refusal of the
// first that cannot be used (a mailer ID without its service type among them).
bool ReadImbSettings(const UserSettings& settings, ImbSettings& imb, SettingRefusal& refusal);

// The serials of a run: first to end (not included).
struct ImbSerials {
  uint64_t first = 0;
  uint64_t end = 0;
};

// The remembered file of serials: one "mailer ID = next serial" line each.
inline constexpr std::string_view kImbSerialsFile = "imb-serials";

// In the remembered file's contents: reserves count serials for imb's
// mailer ID, from the next one remembered, or from imb-first-serial when
// nothing is remembered or it is higher; false, and contents unchanged,
// when they would pass the end of the mailer ID's serials.
bool ReserveImbSerials(std::string& contents, const ImbSettings& imb, uint64_t count,
                       ImbSerials& reserved);
// Gives back the serials from used on, when no run has reserved any after
// them; false when nothing could be given back.
bool GiveBackImbSerials(std::string& contents, const ImbSettings& imb, const ImbSerials& reserved,
                        uint64_t used);

}  // namespace pt
