// A cell of a delimited file into the value a list line would hold, in code
// page 437. A value's other scripts are written in Latin letters (ICU's
// Any-Latin) and upper-cased by the root locale's rules; characters the code
// page lacks then take their ASCII spelling from ICU's locale-independent
// Latin-ASCII rules (with a few signs it leaves alone); what has none
// becomes '?'.
#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>
#include <unicode/ustring.h>
#include <unicode/utrans.h>

#include <algorithm>

#include "convert/delimited_file.h"
#include "platform/ascii.h"
#include "platform/code_page_437.h"

namespace pt {

namespace {

// Latin-ASCII, then the marks it leaves are dropped and format characters
// (zero widths, a stray byte-order mark) taken out. Any-Latin writes
// Arabic's ayn and hamza as half rings, which Latin-ASCII leaves: an
// apostrophe, as it spells the other such letters.
constexpr UChar kSpellingRules[] =
    u"\u20AC > EUR; \u2122 > TM; \u2030 > '0/00'; \u02BE > \\'; \u02BF > \\'; "
    u"::Latin-ASCII; ::NFD; [:Nonspacing Mark:] > ; [:Format:] > ; ::NFC;";

bool IsControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

// Windows-1252's characters for the bytes 0x80 to 0x9F (the five it leaves
// undefined as the controls of the same number).
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};

// A letter of a script that Any-Latin writes in Latin letters.
bool IsOtherScript(UChar32 cp) {
  if (cp < 0x370) return false;
  UErrorCode error = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(cp, &error);
  return U_SUCCESS(error) && script != USCRIPT_LATIN && script != USCRIPT_COMMON &&
         script != USCRIPT_INHERITED && u_isalpha(cp);
}

}  // namespace

struct ValueMaker::Unicode {
  const UNormalizer2* nfc = nullptr;
  UTransliterator* spelling = nullptr;
  UTransliterator* toLatin = nullptr;  // opened for the first cell that needs it
  bool latinTried = false;
  std::vector<UChar> wide, normal, latin, upper, composed;
  std::unordered_map<char32_t, std::string> spelt;        // as few as the characters met
  std::array<std::string, kLatinBlocksEnd> latinLetters;  // AppendLatinWord's, as made

  ~Unicode() {
    if (spelling) utrans_close(spelling);
    if (toLatin) utrans_close(toLatin);
  }
};

ValueMaker::ValueMaker() = default;
ValueMaker::~ValueMaker() = default;

namespace {

void AppendAscii(std::string_view cell, Text& value) {
  // Most cells hold no control byte: taken in one go.
  if (std::none_of(cell.begin(), cell.end(), [](char ch) {
        const Byte c = static_cast<Byte>(ch);
        return c < 0x20 || c == kDel;
      })) {
    value.Append(cell);
    return;
  }
  for (size_t i = 0; i < cell.size() && value.size() < Text::kMaxLength; ++i) {
    const Byte c = static_cast<Byte>(cell[i]);
    // A line break inside quotes, CR LF included, is one space.
    if (c == kCr && i + 1 < cell.size() && cell[i + 1] == '\n') ++i;
    value.push_back(c < 0x20 || c == kDel ? Byte{' '} : c);
  }
}

bool IsAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<Byte>(c) < 0x80; });
}

}  // namespace

void ValueMaker::Make(std::string_view cell, Text& value, bool capitals) {
  value.clear();
  if (IsAscii(cell)) {
    AppendAscii(cell, value);
    return;
  }
  if (!capitals) {
    MakeFromUnicode(cell, value, false);
    return;
  }
  // Word by word: a word beyond ASCII is made once and its bytes kept, as
  // names, streets and places come back row after row. The words are parted
  // by spaces, which no step changes.
  const std::string_view text = cell.substr(0, std::min(cell.size(), size_t{4096}));
  for (size_t at = 0; at < text.size() && value.size() < Text::kMaxLength;) {
    size_t end = text.find(' ', at);
    end = end == std::string_view::npos ? text.size() : end + 1;
    const std::string_view word = text.substr(at, end - at);
    at = end;
    if (IsAscii(word)) {
      AppendAscii(word, value);
      continue;
    }
    if (AppendLatinWord(word, value)) continue;
    if (word.size() > kLongestKeptWord) {
      word_.clear();
      MakeFromUnicode(word, word_, true);
      value.Append(word_);
      continue;
    }
    const auto found = madeWords_.find(std::string(word));
    if (found != madeWords_.end()) {
      value.Append(std::string_view(found->second.bytes));
      replaced_ += found->second.replaced;
      strayBytes_ += found->second.strays;
      continue;
    }
    const uint32_t replaced = replaced_, strays = strayBytes_;
    word_.clear();
    MakeFromUnicode(word, word_, true);
    value.Append(word_);
    // Kept within bounds, whatever the file's size.
    if (madeWords_.size() >= kWordsKept) madeWords_.clear();
    madeWords_.emplace(std::string(word),
                       MadeWord{word_.str(), replaced_ - replaced, strayBytes_ - strays});
  }
}

// A word of valid UTF-8 in the first Latin blocks (below U+0250, no
// combining mark) is upper-cased and spelt character by character, each
// character worked out once; false for any other word.
bool ValueMaker::AppendLatinWord(std::string_view word, Text& value) {
  for (size_t at = 0; at < word.size();) {
    char32_t cp = static_cast<Byte>(word[at]);
    int used = 1;
    if (cp >= 0x80) used = DecodeUtf8(word.substr(at), cp);
    if (used <= 0 || cp >= kLatinBlocksEnd) return false;
    at += static_cast<size_t>(used);
  }
  if (!unicode_) OpenUnicode();
  Unicode& u = *unicode_;
  for (size_t at = 0; at < word.size() && value.size() < Text::kMaxLength;) {
    char32_t cp = static_cast<Byte>(word[at]);
    int used = 1;
    if (cp >= 0x80) used = DecodeUtf8(word.substr(at), cp);
    at += static_cast<size_t>(used);
    if (cp == kCr && at < word.size() && word[at] == '\n') ++at;
    if (cp < 0x80) {
      value.push_back(cp < 0x20 || cp == kDel ? Byte{' '} : static_cast<Byte>(cp));
      continue;
    }
    std::string& made = u.latinLetters[cp];
    if (made.empty()) {
      const uint32_t replaced = replaced_;
      Text one;
      const UChar c = static_cast<UChar>(cp);
      const UChar* text = &c;
      int32_t length = 1;
      Capitalise(text, length);
      AppendCharacters(text, length, one);
      // A '?' is counted each time it is stored: kept as byte 0 first.
      made = replaced_ != replaced ? std::string(1, '\0') : one.str();
      replaced_ = replaced;
    }
    if (made[0] == '\0') {
      value.push_back('?');
      ++replaced_;
    } else {
      value.Append(std::string_view(made));
    }
  }
  return true;
}

// The cell into unicode_->wide: invalid sequences as U+FFFD, or each of
// their bytes as Windows-1252.
void ValueMaker::Decode(std::string_view bytes) {
  std::vector<UChar>& wide = unicode_->wide;
  wide.resize(bytes.size() + 1);
  if (!strayBytesAs1252_) {
    int32_t wideLength = 0;
    UErrorCode error = U_ZERO_ERROR;
    u_strFromUTF8WithSub(wide.data(), static_cast<int32_t>(wide.size()), &wideLength, bytes.data(),
                         static_cast<int32_t>(bytes.size()), 0xFFFD, nullptr, &error);
    wide.resize(U_SUCCESS(error) ? static_cast<size_t>(wideLength) : 0);
    return;
  }
  size_t n = 0;
  for (size_t at = 0; at < bytes.size();) {
    bool stray = false;
    const char32_t cp = NextMixedCharacter(bytes, at, stray);
    if (stray) ++strayBytes_;
    if (n + 2 >= wide.size()) wide.resize(wide.size() * 2 + 2);
    int32_t put = static_cast<int32_t>(n);
    U16_APPEND_UNSAFE(wide.data(), put, static_cast<UChar32>(cp));
    n = static_cast<size_t>(put);
  }
  wide.resize(n);
}

char32_t NextMixedCharacter(std::string_view bytes, size_t& at, bool& stray) {
  const Byte b = static_cast<Byte>(bytes[at]);
  char32_t cp = b;
  stray = false;
  if (b < 0x80) {
    ++at;
    return cp;
  }
  const int used = DecodeUtf8(bytes.substr(at), cp);
  if (used > 0) {
    at += static_cast<size_t>(used);
    return cp;
  }
  ++at;
  stray = true;
  return b < 0xA0 ? char32_t{kWindows1252High[b - 0x80]} : char32_t{b};
}

void ValueMaker::OpenUnicode() {
  unicode_ = std::make_unique<Unicode>();
  UErrorCode error = U_ZERO_ERROR;
  unicode_->nfc = unorm2_getNFCInstance(&error);
  UParseError where;
  unicode_->spelling =
      utrans_openU(u"PT-StoredSpelling", -1, UTRANS_FORWARD, kSpellingRules, -1, &where, &error);
  if (U_FAILURE(error)) unicode_->nfc = nullptr, unicode_->spelling = nullptr;
}

void ValueMaker::MakeFromUnicode(std::string_view cell, Text& value, bool capitals) {
  if (!unicode_) OpenUnicode();
  Unicode& u = *unicode_;
  // Only the first 255 characters can be kept: the first 4096 bytes hold
  // them (four bytes a character at most) unless marks pile up on a letter.
  Decode(cell.substr(0, std::min(cell.size(), size_t{4096})));
  const int32_t wideLength = static_cast<int32_t>(u.wide.size());
  UErrorCode error = U_ZERO_ERROR;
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
  if (capitals) Capitalise(text, length);
  AppendCharacters(text, length, value);
}

void ValueMaker::AppendCharacters(const UChar* text, int32_t length, Text& value) {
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

// Other scripts in Latin letters, then everything upper-cased by the root
// locale's full rules (ß as SS, no dotted I), composed again.
void ValueMaker::Capitalise(const UChar*& text, int32_t& length) {
  Unicode& u = *unicode_;
  bool other = false;
  for (int32_t i = 0; i < length && !other;) {
    UChar32 cp;
    U16_NEXT(text, i, length, cp);
    other = IsOtherScript(cp);
  }
  if (other && !u.latinTried) {
    u.latinTried = true;
    UErrorCode error = U_ZERO_ERROR;
    u.toLatin = utrans_openU(u"Any-Latin", -1, UTRANS_FORWARD, nullptr, 0, nullptr, &error);
    if (U_FAILURE(error)) u.toLatin = nullptr;
  }
  if (other && u.toLatin) {
    u.latin.assign(text, text + length);
    u.latin.resize(static_cast<size_t>(length) * 8 + 64);
    int32_t latinLength = length, limit = length;
    UErrorCode error = U_ZERO_ERROR;
    utrans_transUChars(u.toLatin, u.latin.data(), &latinLength,
                       static_cast<int32_t>(u.latin.size()), 0, &limit, &error);
    if (U_SUCCESS(error)) text = u.latin.data(), length = latinLength;
  }
  u.upper.resize(static_cast<size_t>(length) * 3 + 1);
  UErrorCode error = U_ZERO_ERROR;
  const int32_t upperLength =
      u_strToUpper(u.upper.data(), static_cast<int32_t>(u.upper.size()), text, length, "", &error);
  if (U_FAILURE(error)) return;
  text = u.upper.data();
  length = upperLength;
  if (!u.nfc) return;
  u.composed.resize(static_cast<size_t>(length) * 3 + 1);
  error = U_ZERO_ERROR;
  const int32_t n = unorm2_normalize(u.nfc, text, length, u.composed.data(),
                                     static_cast<int32_t>(u.composed.size()), &error);
  if (U_SUCCESS(error)) text = u.composed.data(), length = n;
}

void ValueMaker::AppendSpelling(char32_t cp, Text& value) {
  // Each character is spelt once; "?" stands for none.
  auto found = unicode_->spelt.find(cp);
  if (found == unicode_->spelt.end()) {
    UChar buffer[32];
    int32_t length = 0;
    U16_APPEND_UNSAFE(buffer, length, static_cast<UChar32>(cp));
    int32_t limit = length;
    UErrorCode error = U_ZERO_ERROR;
    if (unicode_->spelling && cp != 0xFFFD)
      utrans_transUChars(unicode_->spelling, buffer, &length, 32, 0, &limit, &error);
    bool spelt = U_SUCCESS(error) && cp != 0xFFFD;
    for (int32_t i = 0; i < length && spelt; ++i) spelt = buffer[i] >= 0x20 && buffer[i] < 0x7F;
    std::string spelling = spelt ? std::string() : std::string("?");
    for (int32_t i = 0; i < length && spelt; ++i) spelling += static_cast<char>(buffer[i]);
    found = unicode_->spelt.emplace(cp, std::move(spelling)).first;
  }
  if (found->second == "?") {
    value.push_back('?');
    ++replaced_;
    return;
  }
  value.Append(std::string_view(found->second));
}

}  // namespace pt
