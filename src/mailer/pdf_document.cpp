#include "mailer/pdf_document.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <fontconfig/fontconfig.h>

#include <string>

#include "mailer/pdf_viewer_preferences.h"
#include "platform/code_page_437.h"

namespace pt {

namespace {

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<PdfByteSink*>(closure);
  return sink->WriteDocumentBytes(data, length) == kOk ? CAIRO_STATUS_SUCCESS
                                                       : CAIRO_STATUS_WRITE_ERROR;
}

// A byte the page shows as a mark: not a control (never acted on, shown as
// space), not a space or a no-break space.
bool IsMark(Byte c) { return c > ' ' && c != 0xFF; }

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

PdfDocument::PdfDocument(const PdfSettings& settings, double width, double height,
                         PdfByteSink& sink)
    : settings_(settings),
      width_(width),
      height_(height),
      preferences_(std::make_unique<PdfViewerPreferences>(sink)) {
  surface_ = cairo_pdf_surface_create_for_stream(WriteToSink, preferences_.get(), width, height);
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "PARCELTRON 1.1");
  cr_ = cairo_create(surface_);
  FcPattern* font = FcPatternCreate();
  FcPatternAddString(font, FC_FILE, reinterpret_cast<const FcChar8*>(settings.fontFile.c_str()));
  FcPatternAddInteger(font, FC_INDEX, settings.fontIndex);
  face_ = cairo_ft_font_face_create_for_pattern(font);
  FcPatternDestroy(font);
  cairo_set_font_face(cr_, face_);
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
    failed_ = true;
    return;
  }
  // Scaled about the top-left corner, then moved.
  cairo_translate(cr_, settings.offsetX, settings.offsetY);
  cairo_scale(cr_, settings.scaleX, settings.scaleY);

  cairo_set_font_size(cr_, 1000);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr_, options);
  cairo_font_options_destroy(options);
  cairo_text_extents_t m;
  cairo_text_extents(cr_, "M", &m);
  if (m.x_advance > 0) advance_ = m.x_advance / 1000;
  cairo_scaled_font_t* scaled = cairo_get_scaled_font(cr_);
  for (int c = 0; c < 256; ++c)
    if (IsMark(static_cast<Byte>(c))) glyph_[c] = GlyphOf(scaled, Cp437Glyph(static_cast<Byte>(c)));
  space_ = GlyphOf(scaled, U' ');
}

PdfDocument::~PdfDocument() {
  if (cr_ != nullptr) cairo_destroy(cr_);
  if (surface_ != nullptr) cairo_surface_destroy(surface_);
  if (face_ != nullptr) cairo_font_face_destroy(face_);
}

void PdfDocument::SetFontSize(double size) { cairo_set_font_size(cr_, size); }

Byte PdfDocument::ShowPage() {
  if (failed_) return kWriteFault;
  cairo_show_page(cr_);
  return cairo_status(cr_) == CAIRO_STATUS_SUCCESS ? kOk : kWriteFault;
}

Byte PdfDocument::Finish() {
  if (failed_) return kWriteFault;
  failed_ = true;  // nothing more goes into it
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_finish(surface_);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return kWriteFault;
  return preferences_->Finish();
}

}  // namespace pt
