// Bytes read from a file become well-formed lines, losing nothing.
#include "editor_fixture.h"

namespace pt {
namespace {

using ConformTextTest = EditorTest;

// The data goes in ahead of a line "TAIL", so a missing, surplus or misplaced line end also shows
// in where and how that line is read back.
TEST_F(ConformTextTest, LineEndsOfEveryKindAndLongLinesBecomeLines) {
  struct Case {
    const char* name;
    std::string data;
    std::vector<std::string> lines;  // followed by "TAIL"
  };
  const std::string a253(253, 'a');
  const Case cases[] = {
      {"CR LF at the end leaves one more empty line", "AB\r\n", {"AB", ""}},
      {"no line end: the spare bytes end the line", "AB", {"AB"}},
      {"a lone CR at the end is completed, nothing more", "AB\r", {"AB"}},
      {"a lone LF at the end is completed, nothing more", "AB\n", {"AB"}},
      {"a lone LF between words is a line end", "one\ntwo", {"one", "two"}},
      {"a lone CR keeps the byte after it", "one\rtwo", {"one", "two"}},
      {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
      {"Unix lines", "a\nb\nc\n", {"a", "b", "c"}},
      {"codes 0, 7 and 8 become spaces; 9 and 26 stay",
       std::string("a\0b\7c\bd\te\x1A", 10),
       {"a b c d\te\x1A"}},
      {"300 characters break after the 253rd",
       std::string(300, 'x'),
       {std::string(253, 'x'), std::string(47, 'x')}},
      {"exactly 253 characters stay one line", a253 + "\r\n", {a253, ""}},
      {"507 characters give 253, 253 and 1",
       std::string(507, 'y'),
       {std::string(253, 'y'), std::string(253, 'y'), "y"}},
      {"empty data is one empty line", "", {""}},
  };
  for (const Case& c : cases) {
    SetText({"TAIL"});
    const uint16_t size = static_cast<uint16_t>(c.data.size());
    const auto* data = reinterpret_cast<const Byte*>(c.data.data());
    // The growth is what the finished lines need beyond the raw data and two spare bytes.
    // "one\ntwo" has 7 bytes and becomes 10 with two CR LF pairs, so 7 + 2 leaves a growth of 1.
    // It may reserve more than is used: "AB\n" is given 3 + 2 bytes and takes 4.
    const uint32_t growth = ConformedGrowth(data, size);
    const uint16_t endBefore = e.text.End();
    uint16_t last = 0;
    // last comes back as the position of the final line feed put in, so last + 1 is the start of
    // the line that follows the file's bytes.
    ASSERT_TRUE(e.text.InsertFileBytes(1, data, size, last)) << c.name;
    std::vector<std::string> want = c.lines;
    want.push_back("TAIL");
    EXPECT_EQ(Lines(), want) << c.name;
    EXPECT_EQ(e.text[e.text.End()], 26) << c.name;
    EXPECT_EQ(e.text[last], 10) << c.name;
    EXPECT_EQ(e.text.LineAt(static_cast<uint16_t>(last + 1)), "TAIL") << c.name;
    EXPECT_EQ(e.text.LineCount(), want.size()) << c.name;
    // The data, its two spare bytes and the growth asked for were enough.
    EXPECT_LE(e.text.End(), endBefore + size + 2 + growth) << c.name;
  }
}

TEST_F(ConformTextTest, GrowthCountsTheAddedBytes) {
  struct Case {
    std::string data;
    uint32_t growth;
  };
  // A final line end is completed out of the spare bytes: "a\nb\n" becomes 6 bytes, which is 4 +
  // 2. "a\nb\nc" becomes 9 against 5 + 2, hence 2. Breaking a long line costs a whole CR LF: 300
  // characters become 304 bytes against 302.
  const Case cases[] = {
      {"a\r\nb\r\n", 0},
      {"a\nb\n", 0},
      {"a\nb\nc", 2},
      {"a\rb", 1},
      {std::string(300, 'x'), 2},
      {std::string(254, 'x') + "\n", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ConformedGrowth(reinterpret_cast<const Byte*>(c.data.data()),
                              static_cast<uint32_t>(c.data.size())),
              c.growth)
        << c.data.size() << " bytes";
}

TEST_F(ConformTextTest, LoadedFileTakesTheWholeBufferWithItsEndMarker) {
  const std::string data = "first\nsecond\n";
  ASSERT_TRUE(e.text.LoadFileBytes(reinterpret_cast<const Byte*>(data.data()),
                                   static_cast<uint32_t>(data.size())));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"first", "second"}));
  // "first" and "second" take 7 and 8 bytes with their line ends, positions 1 to 15, so the end
  // marker lands on 16. The last line feed opens no empty line.
  EXPECT_EQ(e.text.End(), 16);
  EXPECT_EQ(e.text[16], 26);
  EXPECT_EQ(e.text.LineCount(), 2u);
}

TEST_F(ConformTextTest, WithoutRoomForTheLinesTheyBecomeNothingChanges) {
  // Two free bytes hold the spare bytes of "a\nb" but not the growth of its
  // lone line feed; a file load of lines above MaxLoadSize is refused alike.
  SetTextLeavingFree({"TAIL"}, 6);
  const std::string before = TextBytes();
  const std::string data = "a\nbc";
  uint16_t last = 0;
  // The 4 bytes of data and 2 spare ones would fill the 6 free bytes exactly; the growth of 1
  // makes it 7.
  EXPECT_FALSE(e.text.InsertFileBytes(1, reinterpret_cast<const Byte*>(data.data()), 4, last));
  EXPECT_EQ(TextBytes(), before);
  // As a file this is exactly MaxLoadSize bytes. The line ends put in after 253 characters at a
  // time are what make the lines larger than that.
  const std::string unixLines = std::string(MaxLoadSize - 1, 'x') + "\n";
  EXPECT_FALSE(e.text.LoadFileBytes(reinterpret_cast<const Byte*>(unixLines.data()),
                                    static_cast<uint32_t>(unixLines.size())));
  EXPECT_EQ(TextBytes(), before);
  ExpectSound();
}

}  // namespace
}  // namespace pt
