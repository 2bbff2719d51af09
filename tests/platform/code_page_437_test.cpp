/*
 * Checks the conversion between code page 437 bytes and Unicode in both directions, first for
 * single characters and then for whole names. A byte goes to its glyph, the glyph to UTF-8, and
 * from there through a code point back to a byte, so a slip in any one step shows in the
 * comparison. Byte 0 is the one that does not return to itself.
 */
#include "platform/code_page_437.h"

#include <gtest/gtest.h>

namespace pt {
namespace {

TEST(CodePage437, GlyphsGoToUtf8AndBack) {
  struct {
    Byte byte;
    const char* utf8;
  } cases[] = {{'A', "A"},       {1, "\u263A"},    {13, "\u266A"},   {127, "\u2302"},
               {0x82, "\u00E9"}, {0xB3, "\u2502"}, {0xC9, "\u2554"}, {0xDB, "\u2588"},
               {0xE1, "\u00DF"}, {0xFE, "\u25A0"}};
  for (const auto& c : cases) {
    std::string utf8;
    AppendUtf8(utf8, Cp437Glyph(c.byte));
    EXPECT_EQ(utf8, c.utf8) << int(c.byte);
    char32_t cp = 0;
    ASSERT_EQ(DecodeUtf8(utf8, cp), static_cast<int>(utf8.size()));
    Byte back = 0;
    ASSERT_TRUE(Cp437FromCodePoint(cp, back));
    EXPECT_EQ(back, c.byte);
  }
}

TEST(CodePage437, ZeroShowsAsSpaceAnd255AsNoBreakSpace) {
  EXPECT_EQ(Cp437Glyph(0), U' ');
  EXPECT_EQ(Cp437Glyph(255), U'\u00A0');
  Byte b = 0;
  ASSERT_TRUE(Cp437FromCodePoint(U' ', b));
  EXPECT_EQ(b, ' ');
}

// The loop starts at 1 because byte 0 shares the space glyph with byte 32, and the way back gives
// 32.
TEST(CodePage437, EveryByteButZeroComesBackFromItsGlyph) {
  for (int c = 1; c < 256; ++c) {
    Byte back = 0;
    ASSERT_TRUE(Cp437FromCodePoint(Cp437Glyph(static_cast<Byte>(c)), back)) << c;
    EXPECT_EQ(back, c);
  }
}

TEST(CodePage437, CharactersOutsideTheCodePageHaveNoByte) {
  Byte b = 0;
  EXPECT_FALSE(Cp437FromCodePoint(U'\u20AC', b));  // euro sign
  EXPECT_FALSE(Cp437FromCodePoint(U'\U0001F600', b));
  // The number of this control character would fit in a byte, so merely narrowing the code point
  // would not pass here.
  EXPECT_FALSE(Cp437FromCodePoint(U'\u0085', b));
}

TEST(CodePage437, HostNamesConvertBothWays) {
  EXPECT_EQ(Cp437ToUtf8("CAF\x82.ADR"), "CAF\u00E9.ADR");
  EXPECT_EQ(Utf8ToCp437("caf\u00E9 \u2554.txt"), "caf\x82 \xC9.txt");
  // Characters the code page lacks, and bytes that are no UTF-8, become '?'.
  EXPECT_EQ(Utf8ToCp437("\u20AC\xff"
                        "a"),
            "??a");
  // Control bytes stay themselves in names.
  EXPECT_EQ(Cp437ToUtf8("a\x01"
                        "b"),
            "a\x01"
            "b");
}

}  // namespace
}  // namespace pt
