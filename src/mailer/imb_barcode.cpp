// zint does the encoding (its USPS Intelligent Mail symbology): its vector
// output gives each bar as a rectangle, from which only the bar's state is
// taken; the program draws the bars at the USPS's nominal sizes itself.
#include "mailer/imb_barcode.h"

#include <zint.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "address_record/address_record.h"

namespace pt {

namespace {

bool AllDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct SymbolDeleter {
  void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};

}  // namespace

std::string ImbRoutingCode(std::string_view postalCode) {
  if (postalCode.empty() || postalCode.back() == '-') return {};
  std::string digits;
  // The hyphens the forms allow, and only there: 12345-6789, 12345-6789-01.
  for (size_t i = 0; i < postalCode.size(); ++i) {
    const char c = postalCode[i];
    if (c == '-' && (digits.size() == 5 || digits.size() == 9) && i > 0 && postalCode[i - 1] != '-')
      continue;
    if (c < '0' || c > '9') return {};
    digits += c;
  }
  if (digits.size() == 5 || digits.size() == 9 || digits.size() == 11) return digits;
  return {};
}

std::string ImbTrackingCode(std::string_view barcodeId, std::string_view serviceType,
                            std::string_view mailerId, uint64_t serial) {
  const size_t serialDigits = 15 - mailerId.size();
  std::string digits = std::to_string(serial);
  if (digits.size() < serialDigits) digits.insert(0, serialDigits - digits.size(), '0');
  return std::string(barcodeId) + std::string(serviceType) + std::string(mailerId) + digits;
}

uint64_t ImbSerialRange(std::string_view mailerId) {
  return mailerId.size() == 9 ? 1'000'000 : 1'000'000'000;
}

bool EncodeImb(std::string_view tracking, std::string_view routing, ImbBars& bars) {
  if (tracking.size() != 20 || !AllDigits(tracking) || !AllDigits(routing)) return false;
  if (routing.size() != 0 && routing.size() != 5 && routing.size() != 9 && routing.size() != 11)
    return false;
  std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
  if (!symbol) return false;
  symbol->symbology = BARCODE_USPS_IMAIL;
  std::string data(tracking);
  if (!routing.empty()) data += "-" + std::string(routing);
  const int code = ZBarcode_Encode_and_Buffer_Vector(
      symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
      static_cast<int>(data.size()), 0);
  if (code >= ZINT_ERROR || symbol->vector == nullptr) return false;
  // Each bar is one rectangle: what reaches the symbol's top has an
  // ascender, what reaches its bottom a descender.
  std::vector<std::pair<float, std::pair<float, float>>> rectangles;  // x, (top, bottom)
  float top = 1e30f, bottom = -1e30f;
  for (const zint_vector_rect* r = symbol->vector->rectangles; r != nullptr; r = r->next) {
    rectangles.push_back({r->x, {r->y, r->y + r->height}});
    top = std::min(top, r->y);
    bottom = std::max(bottom, r->y + r->height);
  }
  if (rectangles.size() != kImbBarCount) return false;
  std::sort(rectangles.begin(), rectangles.end());
  const float tolerance = (bottom - top) / 100;
  for (int i = 0; i < kImbBarCount; ++i) {
    const auto [barTop, barBottom] = rectangles[static_cast<size_t>(i)].second;
    const bool ascends = barTop <= top + tolerance, descends = barBottom >= bottom - tolerance;
    bars[static_cast<size_t>(i)] = ascends && descends ? ImbBar::Full
                                   : ascends           ? ImbBar::Ascender
                                   : descends          ? ImbBar::Descender
                                                       : ImbBar::Tracker;
  }
  return true;
}

std::string ImbBarLetters(const ImbBars& bars) {
  std::string letters;
  for (const ImbBar bar : bars)
    letters += bar == ImbBar::Full        ? 'F'
               : bar == ImbBar::Ascender  ? 'A'
               : bar == ImbBar::Descender ? 'D'
                                          : 'T';
  return letters;
}

bool TakesImb(const Text& stateField) {
  const std::string_view s = stateField.view();
  if (s.size() != 3 || s[2] != ' ') return false;
  const std::string_view code = s.substr(0, 2);
  return IsStateCode(code) || code == "VI" || code == "GU" || code == "AS" || code == "MP";
}

}  // namespace pt
