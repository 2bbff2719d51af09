#pragma once
// cairo, fontconfig and libpaper, loaded when the first PDF is made rather
// than at every start: with the libraries they bring they are some twenty,
// and loading them would cost every run (a sort, mailers into a text file)
// a few milliseconds.
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <paper.h>

#include <string>

namespace pt {

// The functions a PDF is made with, by library.
// clang-format off
#define PT_CAIRO_FUNCTIONS(F)                                                              \
  F(cairo_create) F(cairo_destroy) F(cairo_font_face_destroy) F(cairo_font_options_create) \
  F(cairo_font_options_destroy) F(cairo_font_options_set_hint_metrics)                     \
  F(cairo_font_options_set_hint_style) F(cairo_ft_font_face_create_for_pattern)            \
  F(cairo_get_scaled_font) F(cairo_glyph_free) F(cairo_pdf_surface_create_for_stream)      \
  F(cairo_pdf_surface_set_metadata) F(cairo_scaled_font_text_to_glyphs)                    \
  F(cairo_set_font_face) F(cairo_set_font_options) F(cairo_set_font_size)                  \
  F(cairo_show_glyphs) F(cairo_show_page) F(cairo_status) F(cairo_surface_destroy)         \
  F(cairo_surface_finish) F(cairo_surface_status) F(cairo_text_extents)
#define PT_FONTCONFIG_FUNCTIONS(F)                                                         \
  F(FcCharSetAddChar) F(FcCharSetCreate) F(FcCharSetDestroy) F(FcConfigSubstitute)         \
  F(FcDefaultSubstitute) F(FcFontMatch) F(FcInit) F(FcNameParse) F(FcPatternAddCharSet)    \
  F(FcPatternAddInteger) F(FcPatternAddString) F(FcPatternCreate) F(FcPatternDestroy)      \
  F(FcPatternGetInteger) F(FcPatternGetString)
#define PT_PAPER_FUNCTIONS(F)                                                              \
  F(paperinit) F(systempapername) F(paperinfo) F(paperpswidth) F(paperpsheight)            \
  F(systempapersizefile) F(paperdone)
// clang-format on

// Each function under its library's own name: pdf.cairo_create(...).
struct PdfLibraries {
#define PT_PDF_FUNCTION_MEMBER(name) decltype(&::name) name = nullptr;
  PT_CAIRO_FUNCTIONS(PT_PDF_FUNCTION_MEMBER)
  PT_FONTCONFIG_FUNCTIONS(PT_PDF_FUNCTION_MEMBER)
  PT_PAPER_FUNCTIONS(PT_PDF_FUNCTION_MEMBER)
#undef PT_PDF_FUNCTION_MEMBER
};

// The libraries, loaded at the first call and kept for the whole run; null
// when one of them or one of its functions cannot be found, and then why
// says which (in plain words, the loader's own).
const PdfLibraries* LoadPdfLibraries(std::string& why);

}  // namespace pt
