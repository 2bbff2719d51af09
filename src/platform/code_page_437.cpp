/*
 * Maps code page 437 bytes to Unicode glyphs and back, and converts whole strings between the code
 * page and UTF-8. Two constant tables hold the glyphs: Cp437Glyph indexes them by byte, and
 * ReverseTable turns them into one sorted list that Cp437FromCodePoint searches. AppendUtf8 and
 * DecodeUtf8 handle one code point at a time, and the string converters at the end chain the two
 * steps. The reverse list, built on first use and then left alone, is the one thing kept between
 * calls.
 */
#include "platform/code_page_437.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "platform/ascii.h"

namespace pt {

namespace {

constexpr char32_t kHouseGlyph = 0x2302;  // the glyph of 127

// clang-format off
constexpr char32_t kLowGlyphs[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// Indexed by byte minus 128, so the order is the data: moving an entry changes both directions of
// the mapping.
constexpr char32_t kHighGlyphs[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};
// clang-format on

using ReverseEntry = std::pair<char32_t, Byte>;

// Glyph code points above ASCII, sorted, with the byte each stands for.
const std::vector<ReverseEntry>& ReverseTable() {
  // A function-local static is built once, on the first call, and the language makes that safe
  // when several threads call at the same time.
  static const std::vector<ReverseEntry> table = [] {
    std::vector<ReverseEntry> t;
    // Starts at 1 because the glyph of 0 is a space, an ASCII character that Cp437FromCodePoint
    // answers before it looks here.
    for (int c = 1; c < 32; ++c) t.emplace_back(kLowGlyphs[c], static_cast<Byte>(c));
    t.emplace_back(kHouseGlyph, kDel);
    for (int c = 128; c < 256; ++c) t.emplace_back(kHighGlyphs[c - 128], static_cast<Byte>(c));
    // Look-alikes that keyboards and other code pages produce.
    t.emplace_back(0x03B2, 0xE1);  // beta for sharp s
    // The look-alikes work one way: U+03BC gives 0xE6, but 0xE6 still turns back into U+00B5 from
    // the table above.
    t.emplace_back(0x03BC, 0xE6);  // mu for micro sign
    // Cp437FromCodePoint does a binary search, so every entry must be in before this sort.
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

}  // namespace

char32_t Cp437Glyph(Byte c) {
  if (c < 32) return kLowGlyphs[c];
  if (c == kDel) return kHouseGlyph;
  if (c < 128) return c;
  return kHighGlyphs[c - 128];
}

bool Cp437FromCodePoint(char32_t cp, Byte& out) {
  if (cp < 0x80) {
    out = static_cast<Byte>(cp);
    return true;
  }
  const auto& table = ReverseTable();
  // Pairs compare by code point first, then by byte. With byte 0 the key sorts before every entry
  // for cp, so the search lands on that entry if there is one.
  auto it = std::lower_bound(table.begin(), table.end(), ReverseEntry{cp, 0});
  // On failure out keeps the value the caller gave it.
  if (it == table.end() || it->first != cp) return false;
  out = it->second;
  return true;
}

bool Cp437StorableByte(char32_t cp, Byte& out) {
  if (cp < 0x80) {
    out = static_cast<Byte>(cp);
    // out is written even when the answer is false, so callers must go by the result.
    return cp >= 32 && cp != kDel;
  }
  // Glyphs of control bytes are found but refused here: U+263A maps to byte 1 and U+2302 to 127,
  // both below 128.
  return Cp437FromCodePoint(cp, out) && out >= 128;
}

// Takes the shortest form that holds cp, six bits to each continuation byte. U+00E9 becomes C3 A9,
// and U+2592 becomes E2 96 92.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// cp is written only when the result is positive; on 0 or -1 it keeps its old value.
int DecodeUtf8(std::string_view bytes, char32_t& cp) {
  if (bytes.empty()) return 0;
  const Byte lead = static_cast<Byte>(bytes[0]);
  int length;
  char32_t value;
  char32_t minimum;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    // Lands here for stray continuation bytes (80 to BF), for C0 and C1, which could only begin
    // overlong forms, and for F5 and up, which lie beyond U+10FFFF.
    return -1;
  }
  for (int i = 1; i < length; ++i) {
    // The length is tested one byte at a time, so a bad byte is reported before a missing one. E2
    // 96 alone gives 0 (wait for more), while E2 41 gives -1 at once.
    if (i >= static_cast<int>(bytes.size())) return 0;
    const Byte next = static_cast<Byte>(bytes[i]);
    if ((next & 0xC0) != 0x80) return -1;
    value = (value << 6) | (next & 0x3F);
    // Reject overlong and out-of-range forms as soon as they show.
    if (i == 1 && length == 3 && lead == 0xE0 && next < 0xA0) return -1;
    if (i == 1 && length == 4 && lead == 0xF0 && next < 0x90) return -1;
    // F4 8F BF BF is U+10FFFF, the last code point, so a larger second byte after F4 is out of
    // range.
    if (i == 1 && length == 4 && lead == 0xF4 && next > 0x8F) return -1;
    if (i == 1 && length == 3 && lead == 0xED && next > 0x9F) return -1;  // surrogates
  }
  if (value < minimum) return -1;
  cp = value;
  return length;
}

std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const Byte c = static_cast<Byte>(ch);
    // Byte 0 takes this branch too and stays a zero byte, although Cp437Glyph would show it as a
    // space.
    if (c < 32 || c == kDel)
      out += ch;
    else
      AppendUtf8(out, Cp437Glyph(c));
  }
  return out;
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    char32_t cp = 0;
    int used = DecodeUtf8(utf8, cp);
    Byte b = '?';
    // A broken or cut-off character uses up one byte, so the loop moves on and picks up again at
    // the next byte. The bytes 41 80 42 become "A?B", and a final E2 96 becomes two question
    // marks.
    if (used <= 0) {
      used = 1;
    } else if (!Cp437FromCodePoint(cp, b)) {
      b = '?';
    }
    out += static_cast<char>(b);
    utf8.remove_prefix(static_cast<size_t>(used));
  }
  return out;
}

}  // namespace pt
