#pragma once
// Address labels as a PDF: one sheet of the stock a page, its own paper
// the page's size, the labels numbered across, then down.
#include <array>
#include <memory>

#include "mailer/mailer.h"
#include "mailer/pdf_document.h"

namespace pt {

class LabelPages {
 public:
  // The first label goes on label first (1 = the sheet's first) of the
  // first sheet.
  LabelPages(const PdfSettings& settings, const LabelSheet& sheet, int first, PdfByteSink& sink);
  // One label of five lines, its empty lines closed up, and barcode below
  // them when there is one: kOk or kWriteFault.
  Byte Add(const std::array<Text, 5>& lines, const PageBarcode* barcode);
  // Whether the sheet's labels have room for a barcode (and its digits)
  // below five lines, inside their margin: 5163's 4 x 2 inches do, 5160's
  // 2.625 x 1 do not.
  bool TakeBarcodes(bool digits) const;
  // The last sheet, then the document's end: kOk or kWriteFault.
  Byte Finish();
  // The label of the last sheet the next run starts on (1 when the sheet
  // is full).
  int NextFree() const { return next_ % sheet_.Labels() + 1; }

 private:
  PdfDocument doc_;
  const LabelSheet& sheet_;
  double size_ = 0;
  int next_;  // from 0, on the sheet at hand
  bool onPage_ = false;
  std::vector<cairo_glyph_t> marks_;
};

// The calibration page on a page of width x height points, with the
// outlines of sheet's labels when there is one.
void DrawCalibrationPage(PdfDocument& pdf, double width, double height, const LabelSheet* sheet);

}  // namespace pt
