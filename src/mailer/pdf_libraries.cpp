#include "mailer/pdf_libraries.h"

#include <dlfcn.h>

namespace pt {

namespace {

// A library by the name the system loads it by (set by the build from the
// library it was built against).
void* OpenLibrary(const char* soname, std::string& why) {
  void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* error = dlerror();
    why = error != nullptr ? error : std::string(soname) + " cannot be loaded";
  }
  return library;
}

template <typename Function>
bool Find(void* library, const char* name, Function& function, std::string& why) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  if (function == nullptr) why = std::string(name) + " is missing from its library";
  return function != nullptr;
}

bool Load(PdfLibraries& pdf, std::string& why) {
  void* cairo = OpenLibrary(PT_CAIRO_SONAME, why);
  void* fontconfig = cairo != nullptr ? OpenLibrary(PT_FONTCONFIG_SONAME, why) : nullptr;
  void* paper = fontconfig != nullptr ? OpenLibrary(PT_PAPER_SONAME, why) : nullptr;
  if (paper == nullptr) return false;
  bool found = true;
#define PT_FIND_CAIRO(name) found = found && Find(cairo, #name, pdf.name, why);
#define PT_FIND_FONTCONFIG(name) found = found && Find(fontconfig, #name, pdf.name, why);
#define PT_FIND_PAPER(name) found = found && Find(paper, #name, pdf.name, why);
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
  static const bool loaded = Load(pdf, failure);
  why = failure;
  return loaded ? &pdf : nullptr;
}

}  // namespace pt
