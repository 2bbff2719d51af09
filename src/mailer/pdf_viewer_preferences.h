#pragma once
// Viewer preferences that ask viewers and printers not to scale the pages
// (/PrintScaling /None), which cairo cannot write: the document's bytes
// pass through on their way out, the catalog and the trailer are noted, and
// after cairo's end an incremental update gives the catalog again with the
// preferences, a cross-reference section for it and a trailer.
#include <cstdint>
#include <string>

#include "mailer/pdf_pages.h"

namespace pt {

class PdfViewerPreferences : public PdfByteSink {
 public:
  explicit PdfViewerPreferences(PdfByteSink& next) : next_(next) {}
  Byte WriteDocumentBytes(const Byte* bytes, uint32_t count) override;
  // The update, once the document is whole: kOk, or kWriteFault when a
  // write fails or the document's parts were not found.
  Byte Finish();

 private:
  void Watch(const Byte* bytes, uint32_t count);

  PdfByteSink& next_;
  uint64_t written_ = 0;
  // The last bytes seen (a catalog's start may span two writes).
  std::string recent_;
  // The catalog object while it is read, and when it is whole.
  std::string catalog_;
  bool inCatalog_ = false;
  uint64_t catalogNumber_ = 0;
  // The document's end: its trailer and startxref.
  std::string tail_;
};

}  // namespace pt
