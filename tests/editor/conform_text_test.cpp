// Bytes read from a file become well-formed lines, losing nothing.
#include "editor_fixture.h"

namespace pt {
namespace {

using ConformTextTest = EditorTest;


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
      {"codes 0, 7 and 8 become spaces; 9 and 26 stay", std::string("a\0b\7c\bd\te\x1A", 10),
       {"a b c d\te\x1A"}},
      {"300 characters break after the 253rd", std::string(300, 'x'),
       {std::string(253, 'x'), std::string(47, 'x')}},
      {"exactly 253 characters stay one line", a253 + "\r\n", {a253, ""}},
      {"507 characters give 253, 253 and 1", std::string(507, 'y'),
       {std::string(253, 'y'), std::string(253, 'y'), "y"}},
      {"empty data is one empty line", "", {""}},
  };
  for (const Case& c : cases) {
    SetText({"TAIL"});
    const uint16_t size = static_cast<uint16_t>(c.data.size());
    const uint32_t growth = ConformedGrowth(reinterpret_cast<const Byte*>(c.data.data()), size);
    // Open the gap for the data and the two spare bytes, as a block read does.
    std::memmove(&p.TextBuffer[1 + size + 2], &p.TextBuffer[1], e.TextEnd);
    e.TextEnd = static_cast<uint16_t>(e.TextEnd + size + 2);
    std::memcpy(&p.TextBuffer[1], c.data.data(), size);
    p.TextBuffer[size + 1] = 'S';  // whatever the spare bytes held
    p.TextBuffer[size + 2] = 'S';
    EXPECT_EQ(ConformedGrowth(p, 1, static_cast<uint16_t>(size + 2)), growth) << c.name;
    const uint16_t endBefore = e.TextEnd;
    const uint16_t last = ConformText(p, 1, static_cast<uint16_t>(size + 2));
    std::vector<std::string> want = c.lines;
    want.push_back("TAIL");
    EXPECT_EQ(Lines(), want) << c.name;
    EXPECT_EQ(p.TextBuffer[e.TextEnd], 26) << c.name;
    EXPECT_EQ(p.TextBuffer[last], 10) << c.name;
    EXPECT_EQ(LineAt(p, static_cast<uint16_t>(last + 1)), "TAIL") << c.name;
    EXPECT_LE(e.TextEnd, endBefore + growth) << c.name << ": the room asked for was enough";
  }
}

TEST_F(ConformTextTest, GrowthCountsTheAddedBytes) {
  struct Case {
    std::string data;
    uint32_t growth;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", 0}, {"a\nb\n", 0}, {"a\nb\nc", 2}, {"a\rb", 1},
      {std::string(300, 'x'), 2},     {std::string(254, 'x') + "\n", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ConformedGrowth(reinterpret_cast<const Byte*>(c.data.data()),
                              static_cast<uint32_t>(c.data.size())),
              c.growth)
        << c.data.size() << " bytes";
}

TEST_F(ConformTextTest, LoadedFileTakesTheWholeBufferWithItsEndMarker) {
  // A file load: the data from position 1, the spare bytes, then TextEnd.
  const std::string data = "first\nsecond\n";
  std::memcpy(&p.TextBuffer[1], data.data(), data.size());
  const uint16_t n = static_cast<uint16_t>(data.size());
  e.TextEnd = static_cast<uint16_t>(n + 3);
  p.TextBuffer[e.TextEnd] = 26;
  ConformText(p, 1, static_cast<uint16_t>(n + 2));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(e.TextEnd, 16);
  EXPECT_EQ(p.TextBuffer[16], 26);
}

TEST_F(ConformTextTest, WithoutRoomToGrowItCutsInPlaceAndKeepsTheTextWellFormed) {
  SetTextLeavingFree({"TAIL"}, 0);
  // Overwrite the first line "TAIL\r\n" (6 bytes) as data "ab\ncd" plus
  // nothing spare: data of 4 bytes and the two bytes after it.
  const std::string data = "a\nbc";
  std::memcpy(&p.TextBuffer[1], data.data(), data.size());
  ConformText(p, 1, 6);
  EXPECT_EQ(Lines().front(), "a bc");
  EXPECT_EQ(BufferLimit - e.TextEnd, 0);
}

}  // namespace
}  // namespace pt
