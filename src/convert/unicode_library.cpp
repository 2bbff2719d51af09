/*
 * Opens ICU's two libraries at run time and fills one table of function pointers from them, once
 * per run; later calls return the same table or the same failure text.
 */
#include "convert/unicode_library.h"

#include "platform/shared_library.h"

namespace pt {

namespace {

bool Load(UnicodeLibrary& icu, std::string& why) {
  void* uc = OpenSharedLibrary(PT_ICU_UC_SONAME, why);
  void* i18n = uc != nullptr ? OpenSharedLibrary(PT_ICU_I18N_SONAME, why) : nullptr;
  if (i18n == nullptr) return false;
  bool found = true;
// The name as the header spells it after its renaming.
#define PT_ICU_NAME_OF(name) #name
// The extra macro level lets ICU's renaming expand before the name becomes a string.
#define PT_ICU_NAME(name) PT_ICU_NAME_OF(name)
// After the first miss the remaining lookups are skipped.
#define PT_FIND_UC(name) found = found && FindFunction(uc, PT_ICU_NAME(name), icu.name, why);
#define PT_FIND_I18N(name) found = found && FindFunction(i18n, PT_ICU_NAME(name), icu.name, why);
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
