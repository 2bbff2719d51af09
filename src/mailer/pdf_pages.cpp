#include "mailer/pdf_pages.h"

#include <cstring>
#include <vector>

#include "mailer/mailer.h"
#include "mailer/pdf_document.h"
#include "platform/ascii.h"

namespace pt {

namespace {

// Where a capital letter's top meets the line's top: the baseline this far
// down the line.
constexpr double kBaselineInLine = 0.75 * kPdfLineHeight;

}  // namespace

struct PdfPages::Document {
  Document(const PdfSettings& settings, PdfByteSink& sink)
      : pdf(settings, settings.paperWidth, settings.paperHeight, sink) {}
  PdfDocument pdf;
  std::vector<cairo_glyph_t> marks;
  double size = 0;  // the font's, a character a tenth of an inch wide
};

PdfPages::PdfPages(const PdfSettings& settings, PdfByteSink& sink)
    : doc_(std::make_unique<Document>(settings, sink)) {
  doc_->size = kPdfColumnWidth / doc_->pdf.Advance();
  doc_->pdf.SetFontSize(doc_->size);
  doc_->marks.reserve(kTemplatePageSize);
}

PdfPages::~PdfPages() = default;

bool PdfPages::Failed() const { return doc_->pdf.Failed(); }

// One template page, its lines broken where the page's line ends are
// (CR LF, or an LF alone); a CR alone goes back to the line's first column,
// as a printer's carriage does, and what follows is set over the line.
// What falls beyond the paper is left out.
// The spaces before a line's last mark are set too, so that a reader of the
// text (a search, a copy) gets the line as it stands. The document's
// context moves and scales it as the user's settings say.
Byte PdfPages::DrawPage(const Byte* page, const PageBarcode* barcode) {
  Document& d = *doc_;
  PdfDocument& pdf = d.pdf;
  if (pdf.Failed()) return kWriteFault;
  const double right = pdf.Right(), bottom = pdf.Bottom(), leftEdge = pdf.Left(),
               topEdge = pdf.Top();
  constexpr uint32_t size = kTemplatePageSize;
  d.marks.clear();
  int line = 0, column = 0;
  size_t lastMark = 0;  // in marks: after the last mark so far
  const auto endLine = [&] {
    d.marks.resize(lastMark);  // no spaces after a line's last mark
    ++line;
    column = 0;
  };
  for (uint32_t i = 0; i < size; ++i) {
    const Byte c = page[i];
    if (c == kCr && !(i + 1 < size && page[i + 1] == kLf)) {
      column = 0;
      continue;
    }
    if (c == kCr || c == kLf) {
      if (c == kCr) ++i;
      endLine();
      continue;
    }
    const double x = kPdfOrigin + column * kPdfColumnWidth;
    const double y = kPdfOrigin + line * kPdfLineHeight;
    ++column;
    if (x + kPdfColumnWidth <= leftEdge || x >= right) continue;
    if (y + kPdfLineHeight <= topEdge || y >= bottom) continue;
    const unsigned long glyph = pdf.Glyph(c);
    d.marks.push_back({glyph != 0 ? glyph : pdf.SpaceGlyph(), x, y + kBaselineInLine});
    if (glyph != 0) lastMark = d.marks.size();
  }
  d.marks.resize(lastMark);
  if (!d.marks.empty())
    cairo_show_glyphs(pdf.Context(), d.marks.data(), static_cast<int>(d.marks.size()));
  if (barcode != nullptr) DrawBarcode(*barcode);
  return pdf.ShowPage();
}

// Under the address of its place, at the place's left edge.
void PdfPages::DrawBarcode(const PageBarcode& barcode) {
  const double left = kPdfOrigin + (barcode.column - 1) * kPdfColumnWidth;
  const double top = kPdfOrigin + barcode.lastLine * kPdfLineHeight + kPointsPerInch / 16;
  DrawImb(doc_->pdf, barcode, left, top, doc_->size);
}

Byte PdfPages::Finish() { return doc_->pdf.Finish(); }

}  // namespace pt
