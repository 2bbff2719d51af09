#pragma once
// One PDF document as the program writes them all (mailers, labels, the
// calibration page): cairo's PDF surface over a byte sink, the user's
// offset and scale applied to every page, the program's monospace font with
// a glyph for each byte of the code page, and the viewer preferences that
// ask not to scale appended when cairo is done.
#include <cairo.h>

#include <array>
#include <memory>

#include "mailer/pdf_pages.h"

namespace pt {

class PdfViewerPreferences;

class PdfDocument {
 public:
  // Pages of width x height points.
  PdfDocument(const PdfSettings& settings, double width, double height, PdfByteSink& sink);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  bool Failed() const { return failed_; }
  // Draws in points from the page's top-left corner before scale and
  // offset, which the context applies.
  cairo_t* Context() { return cr_; }
  // A character's width at size 1 (a monospace font: every one's).
  double Advance() const { return advance_; }
  void SetFontSize(double size);
  // The font's glyph for a byte; 0 when it shows nothing (a control, a
  // space, a character the font lacks).
  unsigned long Glyph(Byte c) const { return glyph_[c]; }
  unsigned long SpaceGlyph() const { return space_; }
  // The page's edges in drawing coordinates: what lies beyond is cut off.
  double Right() const { return (width_ - settings_.offsetX) / settings_.scaleX; }
  double Bottom() const { return (height_ - settings_.offsetY) / settings_.scaleY; }
  double Left() const { return -settings_.offsetX / settings_.scaleX; }
  double Top() const { return -settings_.offsetY / settings_.scaleY; }

  // kOk or kWriteFault.
  Byte ShowPage();
  Byte Finish();

 private:
  PdfSettings settings_;
  double width_, height_;
  std::unique_ptr<PdfViewerPreferences> preferences_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  cairo_font_face_t* face_ = nullptr;
  std::array<unsigned long, 256> glyph_{};
  unsigned long space_ = 0;
  double advance_ = 0.6;
  bool failed_ = false;
};

// Draws barcode's bars at the nominal sizes with the first bar's top-left
// corner at (left, top), in drawing coordinates, and its digits, when it has
// them, below the lower quiet zone at 8 points; the font size is fontSize
// again after.
void DrawImb(PdfDocument& pdf, const PageBarcode& barcode, double left, double top,
             double fontSize);
// How far a barcode reaches below its top: the bars, the quiet zone below
// and the digits, when printed.
double ImbDrawnHeight(bool digits);

}  // namespace pt
