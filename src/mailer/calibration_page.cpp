// The calibration page: rulers in inches and millimetres along the top and
// left edges, crosshairs A and B a known distance apart, and how to turn
// what a ruler measures on the printed page into the offset and scale
// settings. It is drawn as it is, without offset and scale, so that what is
// measured is the printer's own.
#include <cmath>
#include <string>

#include "mailer/label_pages.h"

namespace pt {

namespace {

constexpr double kInch = kPointsPerInch;
constexpr double kMm = kPointsPerInch / 25.4;

class Drawing {
 public:
  explicit Drawing(PdfDocument& pdf) : pdf_(pdf), cr_(pdf.Context()) {
    cairo_set_line_width(cr_, 0.4);
  }
  void Line(double x0, double y0, double x1, double y1) {
    cairo_move_to(cr_, x0, y0);
    cairo_line_to(cr_, x1, y1);
    cairo_stroke(cr_);
  }
  void Text(double x, double baseline, double size, std::string_view text) {
    pdf_.SetFontSize(size);
    std::vector<cairo_glyph_t> glyphs;
    const double advance = pdf_.Advance() * size;
    for (size_t i = 0; i < text.size(); ++i)
      if (const unsigned long g = pdf_.Glyph(static_cast<Byte>(text[i])); g != 0)
        glyphs.push_back({g, x + static_cast<double>(i) * advance, baseline});
    if (!glyphs.empty()) cairo_show_glyphs(cr_, glyphs.data(), static_cast<int>(glyphs.size()));
  }
  void Cross(double x, double y, std::string_view name) {
    Line(x - 0.4 * kInch, y, x + 0.4 * kInch, y);
    Line(x, y - 0.4 * kInch, x, y + 0.4 * kInch);
    cairo_arc(cr_, x, y, 0.15 * kInch, 0, 2 * M_PI);
    cairo_stroke(cr_);
    Text(x + 0.12 * kInch, y - 0.12 * kInch, 14, name);
  }
  // White under the text, over a sheet's outlines.
  void Clear(double x, double y, double w, double h) {
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_fill(cr_);
    cairo_set_source_rgb(cr_, 0, 0, 0);
  }
  void Outline(double x, double y, double w, double h) {
    cairo_rectangle(cr_, x, y, w, h);
    cairo_stroke(cr_);
  }

 private:
  PdfDocument& pdf_;
  cairo_t* cr_;
};

// Ticks every tenth of an inch on the edge, every millimetre further in.
void Rulers(Drawing& d, double width, double height) {
  for (int tenth = 1; tenth * kInch / 10 < width; ++tenth) {
    const double x = tenth * kInch / 10;
    d.Line(x, 0, x, tenth % 10 == 0 ? 0.3 * kInch : tenth % 5 == 0 ? 0.2 * kInch : 0.1 * kInch);
    if (tenth % 10 == 0) d.Text(x + 2, 0.3 * kInch, 8, std::to_string(tenth / 10) + "in");
  }
  for (int tenth = 1; tenth * kInch / 10 < height; ++tenth) {
    const double y = tenth * kInch / 10;
    d.Line(0, y, tenth % 10 == 0 ? 0.3 * kInch : tenth % 5 == 0 ? 0.2 * kInch : 0.1 * kInch, y);
    if (tenth % 10 == 0) d.Text(2, y - 2, 8, std::to_string(tenth / 10) + "in");
  }
  const double mmTop = 0.45 * kInch;
  for (int mm = 1; mm * kMm < width; ++mm) {
    const double x = mm * kMm;
    const double length = mm % 10 == 0 ? 0.2 * kInch : mm % 5 == 0 ? 0.13 * kInch : 0.07 * kInch;
    d.Line(x, mmTop, x, mmTop + length);
    if (mm % 10 == 0 && mm >= 20) d.Text(x + 2, mmTop + 0.3 * kInch, 6, std::to_string(mm) + "mm");
  }
  for (int mm = 1; mm * kMm < height; ++mm) {
    const double y = mm * kMm;
    const double length = mm % 10 == 0 ? 0.2 * kInch : mm % 5 == 0 ? 0.13 * kInch : 0.07 * kInch;
    d.Line(mmTop, y, mmTop + length, y);
    if (mm % 10 == 0 && mm >= 20) d.Text(mmTop + 0.22 * kInch, y + 2, 6, std::to_string(mm) + "mm");
  }
}

void Instruction(Drawing& d, double bottomY) {
  const std::string b = bottomY == 10 ? "9" : "8";
  const std::string lines[] = {
      "CALIBRATION: print this page at actual size (lp -o print-scaling=none FILE).",
      "Measure across and down: from the paper's top left corner to the centre",
      "of A (AX, AY), and from A to B (BX, BY), in inches. On a true printer",
      "A is 1 and 1 in from the corner, and B 6 in across and " + b + " in down from A.",
      "Then put into the settings file (~/.config/parceltron/settings):",
      "  scale  = 100*6/BX  100*" + b + "/BY          (percent, across then down)",
      "  offset = 1-AX*S  1-AY*S                (inches; S: each scale / 100)",
      "This page itself is drawn without offset and scale.",
  };
  double y = 2.2 * kInch;
  d.Clear(1.2 * kInch, y - 14, 5.9 * kInch, 13 * 8 + 8);
  for (const std::string& line : lines) {
    d.Text(1.3 * kInch, y, 9, line);
    y += 13;
  }
}

}  // namespace

void DrawCalibrationPage(PdfDocument& pdf, double width, double height, const LabelSheet* sheet) {
  Drawing d(pdf);
  if (sheet != nullptr)
    for (int i = 0; i < sheet->Labels(); ++i) {
      const LabelPlace place = PlaceOfLabel(*sheet, i);
      d.Outline(place.left, place.top, sheet->labelWidth, sheet->labelHeight);
    }
  Rulers(d, width, height);
  const double bottomY = height < 11 * kInch ? 9 : 10;
  d.Cross(1 * kInch, 1 * kInch, "A");
  d.Cross(7 * kInch, bottomY * kInch, "B");
  Instruction(d, bottomY);
}

}  // namespace pt
