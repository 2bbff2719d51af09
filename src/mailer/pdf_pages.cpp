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
  std::array<Byte, kTemplatePageSize> page{};
  std::vector<cairo_glyph_t> marks;
};

PdfPages::PdfPages(const PdfSettings& settings, PdfByteSink& sink)
    : doc_(std::make_unique<Document>(settings, sink)) {
  // The size at which one character is exactly a tenth of an inch wide.
  doc_->pdf.SetFontSize(kPdfColumnWidth / doc_->pdf.Advance());
  doc_->marks.reserve(kTemplatePageSize);
}

PdfPages::~PdfPages() = default;

Byte PdfPages::Write(const Byte* bytes, uint32_t count) {
  Document& d = *doc_;
  if (d.pdf.Failed()) return kWriteFault;
  // The form feed that starts the printer's output is no page.
  if (!formFeedSeen_ && count > 0) {
    formFeedSeen_ = true;
    if (bytes[0] == kFormFeed) {
      ++bytes;
      --count;
    }
  }
  while (count > 0) {
    const uint32_t n = std::min<uint32_t>(count, kTemplatePageSize - pageUsed_);
    std::memcpy(d.page.data() + pageUsed_, bytes, n);
    pageUsed_ += n;
    bytes += n;
    count -= n;
    if (pageUsed_ == kTemplatePageSize)
      if (const Byte code = DrawPage(); code != kOk) return code;
  }
  return kOk;
}

// One template page, its lines broken where the page's line ends are
// (CR LF, or a CR or an LF alone); what falls beyond the paper is left out.
// The spaces before a line's last mark are set too, so that a reader of the
// text (a search, a copy) gets the line as it stands.
Byte PdfPages::DrawPage() {
  Document& d = *doc_;
  PdfDocument& pdf = d.pdf;
  const double right = pdf.Right(), bottom = pdf.Bottom(), leftEdge = pdf.Left(),
               topEdge = pdf.Top();
  const uint32_t size = pageUsed_;
  pageUsed_ = 0;
  d.marks.clear();
  int line = 0, column = 0;
  size_t lastMark = 0;  // in marks: after the last mark so far
  const auto endLine = [&] {
    d.marks.resize(lastMark);  // no spaces after a line's last mark
    ++line;
    column = 0;
  };
  for (uint32_t i = 0; i < size; ++i) {
    const Byte c = d.page[i];
    if (c == kCr || c == kLf) {
      if (c == kCr && i + 1 < size && d.page[i + 1] == kLf) ++i;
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
  return pdf.ShowPage();
}

Byte PdfPages::Finish() {
  Document& d = *doc_;
  if (d.pdf.Failed()) return kWriteFault;
  if (pageUsed_ > 0)
    if (const Byte code = DrawPage(); code != kOk) return code;
  return d.pdf.Finish();
}

}  // namespace pt
