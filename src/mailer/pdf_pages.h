#pragma once
// Mailers as a PDF document: each template page one page of the paper, set
// as the line printer sets it (10 characters and 6 lines an inch from a
// fixed origin), in a monospace font that the document carries.
#include <cstdint>
#include <memory>
#include <string>

#include "mailer/imb_barcode.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace pt {

struct Program;

inline constexpr double kPointsPerInch = 72.0;
// The first line's top and the first column's left edge, from the paper's
// top-left corner, before the user's offset.
inline constexpr double kPdfOrigin = kPointsPerInch / 4;
inline constexpr double kPdfColumnWidth = kPointsPerInch / 10;
inline constexpr double kPdfLineHeight = kPointsPerInch / 6;
// How far in the user may move the first column and line.
inline constexpr double kMaxPdfOffsetInches = 10.0;
// A template page as the printer sets it: 79 columns by 58 lines.
inline constexpr int kPdfPageColumns = 79;
inline constexpr int kPdfPageLines = 58;

// What a PDF is made with, all of it known before anything is written.
struct PdfSettings {
  double paperWidth = 612, paperHeight = 792;  // points; US Letter
  std::string paperName = "letter";            // as libpaper names it
  double offsetX = 0, offsetY = 0;             // points, to the right and down
  double scaleX = 1, scaleY = 1;               // about the top-left corner, before the offset
  // Where the offset was set, for a refusal of where it puts the page.
  SettingRefusal offsetWhere;
  std::string fontFile;  // found by fontconfig
  int fontIndex = 0;     // the face within the file
};

// A setting that stops a PDF before it is begun: the name it concerns, the
// cause in plain words (for the line on standard error), the rows the
// screen shows, and a DOS code.
struct PdfRefusal {
  Byte code = kOk;
  std::string name;
  std::string cause;
  std::string rows[3];
};

// The refusal of a setting as a PDF's refusal is shown.
PdfRefusal PdfRefusalOf(const SettingRefusal& setting);

// The origin offset from PARCELTRON_PDF_OFFSET's value: "X,Y" in inches, a
// decimal point whatever the locale ("0,5", with no point, is ambiguous).
// False for anything else, with the reason.
bool ParsePdfOffset(std::string_view value, double& xInches, double& yInches, std::string& reason);

// Reads the paper (PAPERSIZE, else the settings file's paper, else
// libpaper's file; Letter when none is set), the offset (its variable, else
// the settings file's) and scale, and the font, each configuration file a
// library reads checked first. kOk, or the refusal's code. warn: the
// settings file's warnings go to standard error (once a run: the run's
// own read, not a look ahead at them).
Byte ReadPdfSettings(Platform& platform, const Text& outputName, PdfSettings& settings,
                     PdfRefusal& refusal, bool warn = true);
// Whether the page's first column and line, at originX and originY points
// from its top-left corner before scale and offset, stay on the paper and
// at most 10 inches in; false with the refusal.
bool CheckPdfOrigin(const PdfSettings& settings, double originX, double originY,
                    PdfRefusal& refusal);
// The columns and lines of a template page that fall off the paper, in
// part or whole, after scale and offset.
void PdfPageCutOff(const PdfSettings& settings, int& columns, int& lines);

// Shows the refusal's rows as a disk error report does (the run's files
// closed) and returns its line for standard error.
std::string ShowPdfRefusal(Program& p, const PdfRefusal& refusal);

// An Intelligent Mail barcode under the address of a page: its bars, the
// page line (1 to 58) of the address's last printed line, whose row the
// bars' top stands 1/16 inch below, the column of the address's left edge
// (the first bar's), and the digits to print below it (empty: none).
struct PageBarcode {
  ImbBars bars{};
  int lastLine = 0;
  int column = 13;
  std::string digits;
};

// Where the document's bytes go: kOk, or the code of a failed write.
class PdfByteSink {
 public:
  virtual ~PdfByteSink() = default;
  virtual Byte WriteDocumentBytes(const Byte* bytes, uint32_t count) = 0;
};

// Makes a page of the document of each template page.
class PdfPages {
 public:
  PdfPages(const PdfSettings& settings, PdfByteSink& sink);
  ~PdfPages();
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;

  // The document could not be begun (its font): every page fails.
  bool Failed() const;
  // One template page of kTemplatePageSize bytes, with the barcode under
  // its address when there is one: kOk or kWriteFault (a failed write's own
  // code is the sink's to tell).
  Byte DrawPage(const Byte* page, const PageBarcode* barcode);
  // The document's last parts: kOk or kWriteFault.
  Byte Finish();

 private:
  struct Document;
  void DrawBarcode(const PageBarcode& barcode);

  std::unique_ptr<Document> doc_;
};

}  // namespace pt
