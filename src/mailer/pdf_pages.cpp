#include "mailer/pdf_pages.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "mailer/mailer.h"
#include "platform/ascii.h"
#include "platform/code_page_437.h"

namespace pt {

namespace {

// Where a capital letter's top meets the line's top: the baseline this far
// down the line.
constexpr double kBaselineInLine = 0.75 * kPdfLineHeight;

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<PdfByteSink*>(closure);
  return sink->WriteDocumentBytes(data, length) == kOk ? CAIRO_STATUS_SUCCESS
                                                       : CAIRO_STATUS_WRITE_ERROR;
}

// A byte the page shows as a mark: not a control (never acted on, shown as
// space), not a space or a no-break space.
bool IsMark(Byte c) { return c > ' ' && c != 0xFF; }

// The font's glyph for a character; 0, the font's "no such glyph", when it
// has none (the cell is then left empty).
unsigned long GlyphOf(cairo_scaled_font_t* font, char32_t character) {
  std::string utf8;
  AppendUtf8(utf8, character);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  unsigned long glyph = 0;
  if (cairo_scaled_font_text_to_glyphs(font, 0, 0, utf8.data(), static_cast<int>(utf8.size()),
                                       &glyphs, &count, nullptr, nullptr,
                                       nullptr) == CAIRO_STATUS_SUCCESS &&
      count > 0)
    glyph = glyphs[0].index;
  cairo_glyph_free(glyphs);
  return glyph;
}

}  // namespace

struct PdfPages::Document {
  PdfSettings settings;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  cairo_font_face_t* face = nullptr;
  // The font's glyph of each byte of the code page.
  std::array<unsigned long, 256> glyph{};
  unsigned long space = 0;
  std::vector<cairo_glyph_t> marks;
  // The font's advance at a size of one point.
  double advancePerPoint = 0.6;
  bool failed = false;

  ~Document() {
    if (cr != nullptr) cairo_destroy(cr);
    if (surface != nullptr) cairo_surface_destroy(surface);
    if (face != nullptr) cairo_font_face_destroy(face);
  }
};

PdfPages::PdfPages(const PdfSettings& settings, PdfByteSink& sink)
    : doc_(std::make_unique<Document>()) {
  Document& d = *doc_;
  d.settings = settings;
  d.surface = cairo_pdf_surface_create_for_stream(WriteToSink, &sink, settings.paperWidth,
                                                  settings.paperHeight);
  cairo_pdf_surface_set_metadata(d.surface, CAIRO_PDF_METADATA_CREATOR, "PARCELTRON 1.1");
  d.cr = cairo_create(d.surface);
  FcPattern* font = FcPatternCreate();
  FcPatternAddString(font, FC_FILE, reinterpret_cast<const FcChar8*>(settings.fontFile.c_str()));
  FcPatternAddInteger(font, FC_INDEX, settings.fontIndex);
  d.face = cairo_ft_font_face_create_for_pattern(font);
  FcPatternDestroy(font);
  cairo_set_font_face(d.cr, d.face);
  if (cairo_status(d.cr) != CAIRO_STATUS_SUCCESS) {
    d.failed = true;
    return;
  }

  // The size at which one character is exactly a tenth of an inch wide.
  cairo_set_font_size(d.cr, 1000);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(d.cr, options);
  cairo_font_options_destroy(options);
  cairo_text_extents_t m;
  cairo_text_extents(d.cr, "M", &m);
  const double advance = m.x_advance > 0 ? m.x_advance / 1000 : 0.6;
  d.advancePerPoint = advance;
  cairo_set_font_size(d.cr, kPdfColumnWidth / advance);

  cairo_scaled_font_t* scaled = cairo_get_scaled_font(d.cr);
  for (int c = 0; c < 256; ++c)
    if (IsMark(static_cast<Byte>(c)))
      d.glyph[c] = GlyphOf(scaled, Cp437Glyph(static_cast<Byte>(c)));
  d.space = GlyphOf(scaled, U' ');
  d.marks.reserve(kTemplatePageSize);
}

PdfPages::~PdfPages() = default;

bool PdfPages::Failed() const { return doc_->failed; }

// One template page, its lines broken where the page's line ends are
// (CR LF, or a CR or an LF alone); what falls beyond the paper is left out.
// The spaces before a line's last mark are set too, so that a reader of the
// text (a search, a copy) gets the line as it stands.
Byte PdfPages::DrawPage(const Byte* page, const PageBarcode* barcode) {
  Document& d = *doc_;
  if (d.failed) return kWriteFault;
  const PdfSettings& s = d.settings;
  const double left = kPdfOrigin + s.offsetX, top = kPdfOrigin + s.offsetY;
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
    if (c == kCr || c == kLf) {
      if (c == kCr && i + 1 < size && page[i + 1] == kLf) ++i;
      endLine();
      continue;
    }
    const double x = left + column * kPdfColumnWidth;
    const double y = top + line * kPdfLineHeight;
    ++column;
    if (x + kPdfColumnWidth <= 0 || x >= s.paperWidth) continue;
    if (y + kPdfLineHeight <= 0 || y >= s.paperHeight) continue;
    const bool mark = IsMark(c) && d.glyph[c] != 0;
    d.marks.push_back({mark ? d.glyph[c] : d.space, x, y + kBaselineInLine});
    if (mark) lastMark = d.marks.size();
  }
  d.marks.resize(lastMark);
  if (!d.marks.empty()) cairo_show_glyphs(d.cr, d.marks.data(), static_cast<int>(d.marks.size()));
  if (barcode != nullptr) DrawBarcode(*barcode);
  cairo_show_page(d.cr);
  return cairo_status(d.cr) == CAIRO_STATUS_SUCCESS ? kOk : kWriteFault;
}

// Filled rectangles at the barcode's nominal sizes, each bar's state giving
// which of its three parts it has; the digits, when asked for, below the
// lower quiet zone in the page's font at 8 points.
void PdfPages::DrawBarcode(const PageBarcode& barcode) {
  Document& d = *doc_;
  const PdfSettings& s = d.settings;
  constexpr double kInch = kPointsPerInch;
  constexpr double kHalfPart = (kImbFullBarHeight - kImbTrackerHeight) / 2;
  const double left = kPdfOrigin + s.offsetX + (barcode.column - 1) * kPdfColumnWidth;
  const double top = kPdfOrigin + s.offsetY + barcode.lastLine * kPdfLineHeight + kInch / 16;
  for (int i = 0; i < kImbBarCount; ++i) {
    const ImbBar bar = barcode.bars[static_cast<size_t>(i)];
    const bool ascends = bar == ImbBar::Ascender || bar == ImbBar::Full;
    const bool descends = bar == ImbBar::Descender || bar == ImbBar::Full;
    const double barTop = ascends ? 0 : kHalfPart;
    const double barBottom = descends ? kImbFullBarHeight : kHalfPart + kImbTrackerHeight;
    cairo_rectangle(d.cr, left + i * kImbBarPitch * kInch, top + barTop * kInch,
                    kImbBarWidth * kInch, (barBottom - barTop) * kInch);
  }
  cairo_fill(d.cr);
  if (barcode.digits.empty()) return;
  constexpr double kDigitsSize = 8;
  const double advance = kDigitsSize * d.advancePerPoint;
  const double baseline = top + (kImbFullBarHeight + kImbQuietZoneDown) * kInch + 0.8 * kDigitsSize;
  std::vector<cairo_glyph_t> digits;
  for (size_t i = 0; i < barcode.digits.size(); ++i) {
    const Byte c = static_cast<Byte>(barcode.digits[i]);
    if (IsMark(c) && d.glyph[c] != 0)
      digits.push_back({d.glyph[c], left + static_cast<double>(i) * advance, baseline});
  }
  cairo_save(d.cr);
  cairo_set_font_size(d.cr, kDigitsSize);
  cairo_show_glyphs(d.cr, digits.data(), static_cast<int>(digits.size()));
  cairo_restore(d.cr);
}

Byte PdfPages::Finish() {
  Document& d = *doc_;
  if (d.failed) return kWriteFault;
  cairo_destroy(d.cr);
  d.cr = nullptr;
  cairo_surface_finish(d.surface);
  const bool ok = cairo_surface_status(d.surface) == CAIRO_STATUS_SUCCESS;
  d.failed = true;  // nothing more goes into it
  return ok ? kOk : kWriteFault;
}

}  // namespace pt
