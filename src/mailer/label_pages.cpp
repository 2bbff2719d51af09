#include "mailer/label_pages.h"

namespace pt {

LabelPages::LabelPages(const PdfSettings& settings, const LabelSheet& sheet, int first,
                       PdfByteSink& sink)
    : doc_(settings, sheet.paperWidth, sheet.paperHeight, sink), sheet_(sheet), next_(first - 1) {
  size_ = LabelFontSize(sheet, doc_.Advance());
  doc_.SetFontSize(size_);
}

bool LabelPages::TakeBarcodes(bool digits) const {
  const double across = sheet_.labelWidth - 2 * sheet_.margin;
  const double down = sheet_.labelHeight - 2 * sheet_.margin;
  const double needAcross = (kImbBarsLength + 2 * kImbQuietZoneAcross) * kPointsPerInch;
  const double needDown =
      kAddressLines * kLabelLineSpacing * size_ + kPointsPerInch / 16 + ImbDrawnHeight(digits);
  return across >= needAcross && down >= needDown;
}

Byte LabelPages::Add(const std::array<Text, 5>& lines, const PageBarcode* barcode) {
  if (doc_.Failed()) return kWriteFault;
  if (next_ == sheet_.Labels()) {
    if (const Byte code = doc_.ShowPage(); code != kOk) return code;
    next_ = 0;
  }
  onPage_ = true;
  const LabelPlace place = PlaceOfLabel(sheet_, next_++);
  const double left = place.left + sheet_.margin, advance = doc_.Advance() * size_;
  double lineTop = place.top + sheet_.margin;
  marks_.clear();
  for (const Text& line : lines) {
    if (line.empty()) continue;  // closed up, as the template's places are
    const double baseline = lineTop + kLabelBaseline * size_;
    size_t lastMark = marks_.size();
    for (int i = 0; i < line.size(); ++i) {
      const unsigned long glyph = doc_.Glyph(line[i]);
      marks_.push_back({glyph != 0 ? glyph : doc_.SpaceGlyph(), left + i * advance, baseline});
      if (glyph != 0) lastMark = marks_.size();
    }
    marks_.resize(lastMark);  // no spaces after a line's last mark
    lineTop += kLabelLineSpacing * size_;
  }
  if (!marks_.empty())
    cairo_show_glyphs(doc_.Context(), marks_.data(), static_cast<int>(marks_.size()));
  // 1/16 inch below the row of the last line, at the text's left edge.
  if (barcode != nullptr) DrawImb(doc_, *barcode, left, lineTop + kPointsPerInch / 16, size_);
  return cairo_status(doc_.Context()) == CAIRO_STATUS_SUCCESS ? kOk : kWriteFault;
}

Byte LabelPages::Finish() {
  // A run without a label still makes one (empty) sheet.
  if (const Byte code = doc_.ShowPage(); code != kOk) return code;
  onPage_ = false;
  return doc_.Finish();
}

}  // namespace pt
