// The converters' encoding straight from the raw value against the stored
// word EncodeFieldInPlace makes of the same value as a text.
#include "convert/value_encoding.h"

#include <random>
#include <string>

#include "convert_fixture.h"

namespace pt {
namespace {

std::string Encoded(const std::string& raw) {
  Byte to[Text::kMaxLength];
  return std::string(reinterpret_cast<const char*>(to), EncodeValueInto(raw, to));
}

std::string InPlace(const std::string& raw) {
  Text value(raw);
  EncodeFieldInPlace(value);
  return value.str();
}

TEST(ValueEncoding, WordsAsTheTextFormMakesThem) {
  const char* const cases[] = {
      "",
      " ",
      "     ",
      "a",
      "  main   st. 5 ",
      "O'Neil_&_Sons",
      "\xe9t\xe9 z",  // accented letters keep their case
      "AUTHOR SUBMISSIONS & UPDATES",
      "  author  submissions & updates ",
      "SHAREWARE LIBRARY SUBMISSION",
      "shareware library submission  ",
      "AUTHOR_SUBMISSIONS & UPDATES",  // an underscore is no space
      "AUTHOR SUBMISSIONS & UPDATES!",
      "~",
  };
  for (const char* raw : cases) EXPECT_EQ(Encoded(raw), InPlace(raw)) << '"' << raw << '"';
  EXPECT_EQ(Encoded("  author  submissions & updates "), "!");
  EXPECT_EQ(Encoded(" a  b "), "A_B");
}

TEST(ValueEncoding, ArbitraryValuesUpToTheLongestIntoRoomAndInPlace) {
  std::mt19937 random(1989);
  const std::string kPieces[] = {" ", "  ", "a", "Z", "_", "~", "!", "#", "\t", "\xe9",
                                 // Next to the small letters, and with the case bit of one.
                                 "`{@[", "z", "\xe1\xfa\x7f\x80\xc1",
                                 "AUTHOR SUBMISSIONS & UPDATES", "shareware library submission",
                                 std::string(100, 'q'), std::string(90, ' ')};
  std::uniform_int_distribution<int> pieces(0, 6), piece(0, std::size(kPieces) - 1);
  for (int round = 0; round < 20000; ++round) {
    std::string raw;
    for (int n = pieces(random); n > 0; --n) raw += kPieces[piece(random)];
    raw = raw.substr(0, Text::kMaxLength);
    ASSERT_EQ(Encoded(raw), InPlace(raw)) << '"' << raw << '"';
    // The list converter encodes each line where it was read.
    Text value(raw);
    EncodeTextInPlace(value);
    ASSERT_EQ(value.str(), InPlace(raw)) << '"' << raw << '"';
  }
}

}  // namespace
}  // namespace pt
