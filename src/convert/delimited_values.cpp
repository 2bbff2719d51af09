// A cell of a delimited file into the value a list line would hold, in code
// page 437. Characters the code page lacks take their ASCII spelling from
// ICU's locale-independent Latin-ASCII rules (with a few signs it leaves
// alone); what has none becomes '?'.
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utrans.h>

#include "convert/delimited_file.h"
#include "platform/ascii.h"
#include "platform/code_page_437.h"

namespace pt {

namespace {

// Latin-ASCII, then the marks it leaves are dropped and format characters
// (zero widths, a stray byte-order mark) taken out.
constexpr UChar kSpellingRules[] =
    u"\u20AC > EUR; \u2122 > TM; \u2030 > '0/00'; "
    u"::Latin-ASCII; ::NFD; [:Nonspacing Mark:] > ; [:Format:] > ; ::NFC;";

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

}  // namespace

struct ValueMaker::Unicode {
  const UNormalizer2* nfc = nullptr;
  UTransliterator* spelling = nullptr;
  std::vector<UChar> wide, normal;

  ~Unicode() {
    if (spelling) utrans_close(spelling);
  }
};

ValueMaker::ValueMaker() = default;
ValueMaker::~ValueMaker() = default;

void ValueMaker::Make(std::string_view cell, Text& value) {
  value.clear();
  for (size_t i = 0; i < cell.size(); ++i) {
    const Byte c = static_cast<Byte>(cell[i]);
    if (c >= 0x80) {
      MakeFromUnicode(cell, value);
      return;
    }
  }
  for (size_t i = 0; i < cell.size() && value.size() < Text::kMaxLength; ++i) {
    const Byte c = static_cast<Byte>(cell[i]);
    // A line break inside quotes, CR LF included, is one space.
    if (c == kCr && i + 1 < cell.size() && cell[i + 1] == '\n') ++i;
    value.push_back(c < 0x20 || c == kDel ? Byte{' '} : c);
  }
}

void ValueMaker::MakeFromUnicode(std::string_view cell, Text& value) {
  if (!unicode_) {
    unicode_ = std::make_unique<Unicode>();
    UErrorCode error = U_ZERO_ERROR;
    unicode_->nfc = unorm2_getNFCInstance(&error);
    UParseError where;
    unicode_->spelling =
        utrans_openU(u"PT-StoredSpelling", -1, UTRANS_FORWARD, kSpellingRules, -1, &where, &error);
    if (U_FAILURE(error)) unicode_->nfc = nullptr, unicode_->spelling = nullptr;
  }
  Unicode& u = *unicode_;
  // Only the first 255 characters can be kept: the first 4096 bytes hold
  // them (four bytes a character at most) unless marks pile up on a letter.
  const size_t bytes = std::min(cell.size(), size_t{4096});
  u.wide.resize(bytes + 1);
  int32_t wideLength = 0;
  UErrorCode error = U_ZERO_ERROR;
  u_strFromUTF8WithSub(u.wide.data(), static_cast<int32_t>(u.wide.size()), &wideLength, cell.data(),
                       static_cast<int32_t>(bytes), 0xFFFD, nullptr, &error);
  if (U_FAILURE(error)) wideLength = 0;
  const UChar* text = u.wide.data();
  int32_t length = wideLength;
  // Composed first, so that a letter and its combining mark are one
  // character of the code page where it has one.
  if (u.nfc) {
    u.normal.resize(static_cast<size_t>(wideLength) * 3 + 1);
    error = U_ZERO_ERROR;
    const int32_t n = unorm2_normalize(u.nfc, text, length, u.normal.data(),
                                       static_cast<int32_t>(u.normal.size()), &error);
    if (U_SUCCESS(error)) text = u.normal.data(), length = n;
  }
  for (int32_t i = 0; i < length && value.size() < Text::kMaxLength;) {
    UChar32 cp;
    U16_NEXT(text, i, length, cp);
    if (cp == kCr && i < length && text[i] == '\n') ++i;
    const char32_t c = static_cast<char32_t>(cp);
    Byte b = 0;
    if (IsControl(c)) {
      value.push_back(' ');
    } else if (Cp437StorableByte(c, b)) {
      value.push_back(b);
    } else {
      AppendSpelling(c, value);
    }
  }
}

void ValueMaker::AppendSpelling(char32_t cp, Text& value) {
  UChar buffer[32];
  int32_t length = 0;
  U16_APPEND_UNSAFE(buffer, length, static_cast<UChar32>(cp));
  int32_t limit = length;
  UErrorCode error = U_ZERO_ERROR;
  if (unicode_->spelling && cp != 0xFFFD)
    utrans_transUChars(unicode_->spelling, buffer, &length, 32, 0, &limit, &error);
  bool spelt = U_SUCCESS(error) && cp != 0xFFFD;
  for (int32_t i = 0; i < length && spelt; ++i) spelt = buffer[i] >= 0x20 && buffer[i] < 0x7F;
  if (!spelt) {
    value.push_back('?');
    ++replaced_;
    return;
  }
  for (int32_t i = 0; i < length; ++i) value.push_back(static_cast<Byte>(buffer[i]));
}

}  // namespace pt
