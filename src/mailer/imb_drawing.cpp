// The barcode drawn as filled rectangles at the USPS's nominal sizes, each
// bar's state giving which of its three parts it has.
#include <vector>

#include "mailer/pdf_document.h"

namespace pt {

namespace {

constexpr double kInch = kPointsPerInch;
constexpr double kDigitsSize = 8;

}  // namespace

void DrawImb(PdfDocument& pdf, const PageBarcode& barcode, double left, double top,
             double fontSize) {
  cairo_t* cr = pdf.Context();
  constexpr double kHalfPart = (kImbFullBarHeight - kImbTrackerHeight) / 2;
  for (int i = 0; i < kImbBarCount; ++i) {
    const ImbBar bar = barcode.bars[static_cast<size_t>(i)];
    const bool ascends = bar == ImbBar::Ascender || bar == ImbBar::Full;
    const bool descends = bar == ImbBar::Descender || bar == ImbBar::Full;
    const double barTop = ascends ? 0 : kHalfPart;
    const double barBottom = descends ? kImbFullBarHeight : kHalfPart + kImbTrackerHeight;
    // Filled one by one: cairo then writes each bar as one rectangle, "re",
    // where a path of all of them takes four points a bar.
    cairo_rectangle(cr, left + i * kImbBarPitch * kInch, top + barTop * kInch, kImbBarWidth * kInch,
                    (barBottom - barTop) * kInch);
    cairo_fill(cr);
  }
  if (barcode.digits.empty()) return;
  const double advance = kDigitsSize * pdf.Advance();
  const double baseline = top + (kImbFullBarHeight + kImbQuietZoneDown) * kInch + 0.8 * kDigitsSize;
  std::vector<cairo_glyph_t> digits;
  for (size_t i = 0; i < barcode.digits.size(); ++i)
    if (const unsigned long glyph = pdf.Glyph(static_cast<Byte>(barcode.digits[i])); glyph != 0)
      digits.push_back({glyph, left + static_cast<double>(i) * advance, baseline});
  pdf.SetFontSize(kDigitsSize);
  cairo_show_glyphs(cr, digits.data(), static_cast<int>(digits.size()));
  pdf.SetFontSize(fontSize);
}

double ImbDrawnHeight(bool digits) {
  return (kImbFullBarHeight + kImbQuietZoneDown) * kInch + (digits ? kDigitsSize : 0);
}

}  // namespace pt
