#pragma once
// ICU, loaded when the first CSV or TSV file is converted rather than at
// every start: its three libraries would cost every run (a sort, mailers)
// over half a millisecond of the loader's work.
#include <unicode/ucnv.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utrans.h>

#include <string>

namespace pt {

// The functions the delimited files are read with, by library. ICU's header
// renames each to its versioned name (ucnv_open_72), which is the name the
// library exports.
// clang-format off
#define PT_ICU_UC_FUNCTIONS(F)                                                             \
  F(ucnv_open) F(ucnv_close) F(ucnv_convertEx) F(u_strFromUTF8WithSub)                     \
  F(unorm2_getNFCInstance) F(unorm2_normalize)
#define PT_ICU_I18N_FUNCTIONS(F)                                                           \
  F(utrans_openU) F(utrans_transUChars) F(utrans_close)
// clang-format on

// Each function under ICU's own name: icu.ucnv_open(...).
struct UnicodeLibrary {
#define PT_ICU_FUNCTION_MEMBER(name) decltype(&::name) name = nullptr;
  PT_ICU_UC_FUNCTIONS(PT_ICU_FUNCTION_MEMBER)
  PT_ICU_I18N_FUNCTIONS(PT_ICU_FUNCTION_MEMBER)
#undef PT_ICU_FUNCTION_MEMBER
};

// The library, loaded at the first call and kept for the whole run; null
// when it or one of its functions cannot be found, and then why says which
// (in the loader's own words).
const UnicodeLibrary* LoadUnicodeLibrary(std::string& why);

// What to install when it cannot be loaded: "libicu72".
inline constexpr const char* kUnicodePackage = PT_ICU_PACKAGE;

}  // namespace pt
