#include "convert/unicode_library.h"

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

bool Load(UnicodeLibrary& icu, std::string& why) {
  void* uc = OpenLibrary(PT_ICU_UC_SONAME, why);
  void* i18n = uc != nullptr ? OpenLibrary(PT_ICU_I18N_SONAME, why) : nullptr;
  if (i18n == nullptr) return false;
  bool found = true;
// The name as the header spells it after its renaming.
#define PT_ICU_NAME_OF(name) #name
#define PT_ICU_NAME(name) PT_ICU_NAME_OF(name)
#define PT_FIND_UC(name) found = found && Find(uc, PT_ICU_NAME(name), icu.name, why);
#define PT_FIND_I18N(name) found = found && Find(i18n, PT_ICU_NAME(name), icu.name, why);
  PT_ICU_UC_FUNCTIONS(PT_FIND_UC)
  PT_ICU_I18N_FUNCTIONS(PT_FIND_I18N)
#undef PT_FIND_UC
#undef PT_FIND_I18N
#undef PT_ICU_NAME
#undef PT_ICU_NAME_OF
  return found;
}

}  // namespace

const UnicodeLibrary* LoadUnicodeLibrary(std::string& why) {
  static UnicodeLibrary icu;
  static std::string failure;
  static const bool loaded = Load(icu, failure);
  why = failure;
  return loaded ? &icu : nullptr;
}

}  // namespace pt
