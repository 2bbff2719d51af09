/*
 * Opens the three PDF libraries and fills one table with their functions, once in a run; later
 * calls get the same table, or null with the same failure text.
 */
#include "mailer/pdf_libraries.h"

#include "platform/shared_library.h"

namespace pt {

namespace {

bool Load(PdfLibraries& pdf, std::string& why) {
  void* cairo = OpenSharedLibrary(PT_CAIRO_SONAME, why);
  void* fontconfig = cairo != nullptr ? OpenSharedLibrary(PT_FONTCONFIG_SONAME, why) : nullptr;
  void* paper = fontconfig != nullptr ? OpenSharedLibrary(PT_PAPER_SONAME, why) : nullptr;
  if (paper == nullptr) return false;
  // After the first failed lookup the && skips the others, so why still tells of that one.
  bool found = true;
#define PT_FIND_CAIRO(name) found = found && FindFunction(cairo, #name, pdf.name, why);
#define PT_FIND_FONTCONFIG(name) found = found && FindFunction(fontconfig, #name, pdf.name, why);
#define PT_FIND_PAPER(name) found = found && FindFunction(paper, #name, pdf.name, why);
  PT_CAIRO_FUNCTIONS(PT_FIND_CAIRO)
  PT_FONTCONFIG_FUNCTIONS(PT_FIND_FONTCONFIG)
  PT_PAPER_FUNCTIONS(PT_FIND_PAPER)
#undef PT_FIND_CAIRO
#undef PT_FIND_FONTCONFIG
#undef PT_FIND_PAPER
  return found;
}

}  // namespace

const PdfLibraries* LoadPdfLibraries(std::string& why) {
  static PdfLibraries pdf;
  static std::string failure;
  // Load fills pdf and failure, so both are declared above; a failed load is not tried again.
  static const bool loaded = Load(pdf, failure);
  why = failure;
  return loaded ? &pdf : nullptr;
}

}  // namespace pt
