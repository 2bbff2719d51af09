// The packed-text decoder, on hand-built bit streams.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "packed/packed.h"

namespace pt {
namespace {

// A bit stream built group by group, most significant bit first.
struct BitStream {
  std::vector<Byte> bytes;
  int count = 0;
  void Put(unsigned value, int width) {
    for (int i = width - 1; i >= 0; --i) {
      if (count % 8 == 0) bytes.push_back(0);
      if ((value >> i) & 1u) bytes.back() |= static_cast<Byte>(0x80 >> (count % 8));
      ++count;
    }
  }
};

// Bits given as (value, width) pairs, zero padded to whole bytes.
std::vector<Byte> Bits(std::initializer_list<std::pair<unsigned, int>> groups) {
  BitStream stream;
  for (const auto& [value, width] : groups) stream.Put(value, width);
  return stream.bytes;
}

constexpr std::pair<unsigned, int> kEnd1 = {28, 5};
constexpr std::pair<unsigned, int> kEnd2 = {19, 5};

std::string Decode(const std::vector<Byte>& bytes) {
  const std::vector<Byte> decoded = DecodePackedText(PackedText{bytes.data(), bytes.size()});
  return std::string(decoded.begin(), decoded.end());
}

TEST(ReadBitsTest, ReadsEachByteFromItsTopBitAndAdvances) {
  const Byte bytes[] = {0b10110011, 0b01011100};
  const PackedText text{bytes, sizeof bytes};
  uint32_t cursor = 0;
  EXPECT_EQ(ReadBits(text, cursor, 5), 0b10110);
  EXPECT_EQ(cursor, 5u);
  // Across the byte boundary: 011 then 01011.
  EXPECT_EQ(ReadBits(text, cursor, 8), 0b01101011);
  EXPECT_EQ(cursor, 13u);
  EXPECT_EQ(ReadBits(text, cursor, 3), 0b100);
  EXPECT_EQ(ReadBits(text, cursor, 1), 0);  // past the end reads as 0
}

TEST(DecoderTest, EndMarkerAloneDecodesToTheMarkerOnly) {
  EXPECT_EQ(Decode(Bits({kEnd1, kEnd2})), "\x1a");
}

TEST(DecoderTest, DecodesEachCodeToItsCharacter) {
  struct Case {
    std::vector<Byte> bits;
    std::string decoded;
  };
  const Case cases[] = {
      {Bits({{0, 5}, {25, 5}, {29, 5}, kEnd1, kEnd2}), "az \x1a"},
      {Bits({{26, 5}, {0, 5}, {26, 5}, {25, 5}, {26, 5}, {31, 5}, kEnd1, kEnd2}), "AZ`\x1a"},
      {Bits({{27, 5}, {0, 5}, {27, 5}, {15, 5}, {27, 5}, {31, 5}, kEnd1, kEnd2}), "!0@\x1a"},
      // Both ways to a backslash.
      {Bits({{26, 5}, {27, 5}, {28, 5}, {7, 5}, kEnd1, kEnd2}), "\\\\\x1a"},
      {Bits({{28, 5}, {0, 5}, {28, 5}, {5, 5}, {28, 5}, {6, 5}, {28, 5}, {11, 5}, kEnd1, kEnd2}),
       ";@[`\x1a"},
      {Bits({{28, 5}, {12, 5}, {28, 5}, {15, 5}, kEnd1, kEnd2}), "{~\x1a"},
      {Bits({{28, 5}, {16, 5}, {28, 5}, {17, 5}, {28, 5}, {18, 5}, kEnd1, kEnd2}),
       "\x0c\x0f\x12\x1a"},
      {Bits({{28, 5}, {20, 5}, {28, 5}, {27, 5}, {28, 5}, {31, 5}, kEnd1, kEnd2}),
       "\x14\x1b\x1f\x1a"},
      // Value 26 is an end marker as well: nothing after it is decoded.
      {Bits({{1, 5}, {28, 5}, {26, 5}, {2, 5}, kEnd1, kEnd2}), "b\x1a"},
      {Bits({{30, 5}, kEnd1, kEnd2}), "\r\n\x1a"},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bits), c.decoded);
}

TEST(DecoderTest, RunRepeatsTheLastCharacterOrLineEnd) {
  // "x" then a run of 4: five x in all.
  EXPECT_EQ(Decode(Bits({{23, 5}, {31, 5}, {4, 8}, kEnd1, kEnd2})), "xxxxx\x1a");
  // A line end then a run of 3: four line ends in all.
  EXPECT_EQ(Decode(Bits({{30, 5}, {31, 5}, {3, 8}, kEnd1, kEnd2})), "\r\n\r\n\r\n\r\n\x1a");
  // Runs follow one another on the same character.
  EXPECT_EQ(Decode(Bits({{26, 5}, {1, 5}, {31, 5}, {255, 8}, {31, 5}, {1, 8}, kEnd1, kEnd2})),
            std::string(257, 'B') + "\x1a");
}

TEST(DecoderTest, EachDecodedTextIsItsOwn) {
  // A later, shorter text neither changes an earlier one nor keeps its rest.
  const std::vector<Byte> longer = Bits({{25, 5}, {31, 5}, {9, 8}, kEnd1, kEnd2});
  const std::vector<Byte> first = DecodePackedText(PackedText{longer.data(), longer.size()});
  EXPECT_EQ(Decode(Bits({{7, 5}, kEnd1, kEnd2})), "h\x1a");
  EXPECT_EQ(std::string(first.begin(), first.end()), std::string(10, 'z') + "\x1a");
}

TEST(DecoderTest, CorruptTextEndsAtTheLimit) {
  // Runs of 255 without an end marker would go on far past the buffer.
  BitStream stream;
  stream.Put(0, 5);
  for (int i = 0; i < 300; ++i) {
    stream.Put(31, 5);
    stream.Put(255, 8);
  }
  const std::vector<Byte>& bytes = stream.bytes;
  const std::vector<Byte> decoded = DecodePackedText(PackedText{bytes.data(), bytes.size()});
  ASSERT_EQ(decoded.size(), static_cast<size_t>(kDecodedTextLimit));
  EXPECT_EQ(decoded[kDecodedTextLimit - 1], 26);
  EXPECT_EQ(decoded[kDecodedTextLimit - 2], 'a');
}

TEST(DecoderTest, TextWithoutEndMarkerGetsOneWhereItRunsOut) {
  // Three letters and nothing more; the padding bits must not become "a"s.
  EXPECT_EQ(Decode(Bits({{2, 5}, {0, 5}, {1, 5}})), "cab\x1a");
  EXPECT_EQ(Decode({}), "\x1a");
}

TEST(DecoderTest, RunAtTheVeryStartRepeatsNothing) {
  EXPECT_EQ(Decode(Bits({{31, 5}, {5, 8}, {3, 5}, kEnd1, kEnd2})), "d\x1a");
}

}  // namespace
}  // namespace pt
