#pragma once
// The barcodes of one generation run into a PDF: the settings read and the
// serials reserved at its start, one barcode for each piece that takes one,
// and what the run says of them at its end.
#include <cstdint>
#include <optional>
#include <string>

#include "mailer/imb_settings.h"
#include "mailer/mailer.h"
#include "mailer/pdf_pages.h"

namespace pt {

class ImbRun {
 public:
  // Whether the run prints barcodes at all (a mailer ID is set).
  bool Active() const { return !settings_.mailerId.empty(); }

  // Reads the imb- settings and, when a mailer ID is set, reserves a serial
  // for each piece of the run's addresses that will take a barcode. False with
  // the refusal's line for standard error after showing it.
  bool Begin(Program& p, const MailerFiles& files, std::string& errorLine) {
    return ReadSettings(p, errorLine) && (!Active() || Reserve(p, files, errorLine));
  }
  // The two steps of Begin, for a run that decides between them.
  bool ReadSettings(Program& p, std::string& errorLine);
  bool Reserve(Program& p, const MailerFiles& files, std::string& errorLine);
  // The digits are printed below the bars.
  bool WantsDigits() const { return settings_.humanReadable; }
  // No barcodes after all (before Reserve).
  void Drop() { settings_ = ImbSettings(); }

  // The barcode of a record's page whose address place begins on page line
  // placeLine: none for a record outside the US (not counted), or one
  // without a routing code or a serial left (counted).
  std::optional<PageBarcode> For(const Text& recordLine, const AddressBlock& address,
                                 int placeLine);

  // The end of a run: a completed one keeps its serials and writes its
  // closing rows and its line for standard error (outputName); one that
  // failed gives back all its serials (its pages are not kept).
  void End(Program& p, bool completed, const Text& outputName);

 private:
  ImbSettings settings_;
  ImbSerials reserved_;
  uint64_t next_ = 0;
  uint32_t barcodes_ = 0, without_ = 0;
  uint32_t routing5_ = 0, routing9_ = 0, routing11_ = 0;
};

// The page (1 to 7) and the page line (1 to 58) of an image position.
inline int PlacePage(int position) { return (position - 1) / kTemplatePageSize + 1; }
inline int PlaceLine(int position) {
  return (position - 1) % kTemplatePageSize / kTemplateLineSize + 1;
}
// Whether the template has text on page where barcode goes: the cells its
// bars, quiet zones and digits cover.
bool TemplateTextUnder(const TemplateImage& image, int page, const PageBarcode& barcode);

// Whether a record line takes a barcode: its state and its postal code.
bool RecordTakesImb(const Text& recordLine, std::string& routing);

}  // namespace pt
