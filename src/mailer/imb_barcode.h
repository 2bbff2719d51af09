#pragma once
// The USPS Intelligent Mail barcode: its tracking and routing codes, the
// 65 bars they encode to (zint's encoder), and the bars' nominal sizes.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace pt {

// A bar: the tracker alone, the tracker with the ascender above it or the
// descender below it, or all three.
enum class ImbBar : uint8_t { Tracker, Ascender, Descender, Full };
inline constexpr int kImbBarCount = 65;
using ImbBars = std::array<ImbBar, kImbBarCount>;

// The nominal sizes, in inches: bars and their pitch, the heights from the
// tracker's (an ascender or descender bar is the tracker and its half), and
// the clear space the symbol keeps around it.
inline constexpr double kImbBarWidth = 0.020;
inline constexpr double kImbBarPitch = 0.0458;
inline constexpr double kImbFullBarHeight = 0.145;
inline constexpr double kImbHalfBarHeight = 0.0965;
inline constexpr double kImbTrackerHeight = 0.048;
inline constexpr double kImbQuietZoneAcross = 0.125;
inline constexpr double kImbQuietZoneDown = 0.028;
// From the left edge of the first bar to the right edge of the last.
inline constexpr double kImbBarsLength = kImbBarPitch * (kImbBarCount - 1) + kImbBarWidth;

// The routing code a postal code field gives as it stands: 5 digits, 9 with
// or without a hyphen after the fifth, or 11 with hyphens after the fifth
// and the ninth allowed, as its digits; empty when it is none of these.
std::string ImbRoutingCode(std::string_view postalCode);

// The 20 digits of a tracking code: barcode ID (2), service type (3),
// mailer ID (6 or 9) and the serial (9 or 6 digits, as the mailer ID leaves).
std::string ImbTrackingCode(std::string_view barcodeId, std::string_view serviceType,
                            std::string_view mailerId, uint64_t serial);
// The serials a mailer ID has: 10^9 after a 6-digit ID, 10^6 after a 9-digit one.
uint64_t ImbSerialRange(std::string_view mailerId);

// The bars of a tracking code and a routing code (0, 5, 9 or 11 digits),
// from the left; false when they cannot be encoded.
bool EncodeImb(std::string_view tracking, std::string_view routing, ImbBars& bars);

// The bars as the USPS writes them: A, D, F and T.
std::string ImbBarLetters(const ImbBars& bars);

// Whether a record goes to an address a barcode serves: the address block's
// US test (a state code in the state field), or the territories the block
// leaves out (VI, GU, AS, MP). stateField is the field as the reader gives it.
bool TakesImb(const Text& stateField);

}  // namespace pt
