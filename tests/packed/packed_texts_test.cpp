// The packed screens and embedded files against their plain-text sources.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "packed/packed.h"

namespace pt {
namespace {

std::string ReadSource(const char* sourceName) {
  const std::string path = std::string(PT_SOURCE_DIR) + "/src/packed/texts/" + sourceName;
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text as the program carries it: CR LF line ends and the end marker.
std::string Expected(const std::string& source) {
  std::string out;
  for (char c : source) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out + static_cast<char>(kEndOfFileMark);
}

class PackedTextsTest : public ::testing::Test {
 protected:
  std::string Decode(const PackedText& text) {
    const std::vector<Byte> decoded = DecodePackedText(text);
    return std::string(decoded.begin(), decoded.end());
  }
  // The lines of a decoded text; the last holds what follows the last line
  // end, if anything.
  std::vector<std::string> Lines(const PackedText& text) {
    std::string decoded = Decode(text);
    EXPECT_EQ(decoded.back(), static_cast<char>(kEndOfFileMark));
    decoded.pop_back();
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < decoded.size()) {
      size_t end = decoded.find("\r\n", start);
      if (end == std::string::npos) end = decoded.size();
      lines.push_back(decoded.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }
  int LineEnds(const PackedText& text) {
    const std::string decoded = Decode(text);
    int count = 0;
    for (size_t i = decoded.find("\r\n"); i != std::string::npos; i = decoded.find("\r\n", i + 2))
      ++count;
    return count;
  }
  const PackedText& File(const char* name) {
    for (const EmbeddedFile& f : EmbeddedFiles)
      if (std::string(f.name) == name) return *f.text;
    ADD_FAILURE() << name;
    return *EmbeddedFiles[0].text;
  }
};

TEST_F(PackedTextsTest, EveryScreenDecodesToItsSource) {
  for (const NamedScreen& s : Screens) {
    EXPECT_EQ(Decode(*s.text), Expected(ReadSource(s.sourceName))) << s.name;
  }
}

TEST_F(PackedTextsTest, EveryEmbeddedFileDecodesToItsSource) {
  for (const EmbeddedFile& f : EmbeddedFiles) {
    EXPECT_EQ(Decode(*f.text), Expected(ReadSource(f.sourceName))) << f.name;
  }
}

TEST_F(PackedTextsTest, EmbeddedFilesComeInTheUnpackOrder) {
  const char* const order[] = {"PT11RDME.SIF", "PRCLTN11.DOC", "PRCLTN11.REF", "PRCLTN11.TEM",
                               "PRCLTN11.ADR", "PRCLTN11.REG", "PRCLTN11.LIC", "PRCLTN11.RMK"};
  for (int i = 0; i < kEmbeddedFileCount; ++i) EXPECT_STREQ(EmbeddedFiles[i].name, order[i]);
}

TEST_F(PackedTextsTest, TemplateHasSevenPagesOfFullLinesWithBlankAddressPlaces) {
  const std::vector<std::string> lines = Lines(File("PRCLTN11.TEM"));
  ASSERT_EQ(lines.size(), 406u);
  EXPECT_EQ(LineEnds(File("PRCLTN11.TEM")), 406);
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].size(), 79u) << "line " << i + 1;
  }
  // Page and first line (from 1) of the five address places, five lines
  // high, columns 13 to 53.
  const int places[][2] = {{1, 42}, {2, 6}, {2, 33}, {3, 11}, {4, 11}};
  for (const auto& [page, line] : places) {
    for (int k = 0; k < 5; ++k) {
      const size_t index = static_cast<size_t>((page - 1) * 58 + line - 1 + k);
      EXPECT_EQ(lines[index].substr(12, 41), std::string(41, ' '))
          << "page " << page << " line " << line + k;
    }
  }
  // Image position of the first place: page 1 line 42 column 13.
  const std::string image = Decode(File("PRCLTN11.TEM"));
  EXPECT_EQ(image.substr(3333, 41), std::string(41, ' '));
}

TEST_F(PackedTextsTest, ManualFitsTheBufferWithRoomToSpare) {
  EXPECT_LT(Decode(File("PRCLTN11.DOC")).size(), 60000u);
}

// What the program adds to the manual of 1992: its last chapter, of at
// most 8,000 characters, and an undo where the manual had none.
TEST_F(PackedTextsTest, TheManualEndsWithAChapterOfTheAdditions) {
  const std::string manual = Decode(File("PRCLTN11.DOC"));
  const size_t title = manual.rfind("\r\n14. ADDITIONS\r\n-------------\r\n");
  ASSERT_NE(title, std::string::npos);
  EXPECT_EQ(manual.find("\r\n15. "), std::string::npos) << "the last chapter";
  const size_t end = manual.find("\r\n=====", title);
  ASSERT_NE(end, std::string::npos);
  EXPECT_LE(end - title, 8000u);
  EXPECT_NE(manual.find("  14. Additions\r\n"), std::string::npos) << "in the contents";
  EXPECT_NE(manual.find("  ^Q^D  DELETE THE CURSOR LINE. ^_ undoes it.\r\n"), std::string::npos);
  EXPECT_EQ(manual.find("There is no undo"), std::string::npos);
}

TEST_F(PackedTextsTest, OptionScreensEndWithTheirQuestion) {
  for (const PackedText* t : {&AsciiIntroScreen, &DbaseIntroScreen, &SortIntroScreen}) {
    const std::string decoded = Decode(*t);
    EXPECT_NE(decoded.find("(Y)es/(N)o?\x1a"), std::string::npos) << decoded;
  }
}

TEST_F(PackedTextsTest, ScreenLinesFitTheScreenWidth) {
  // A line of 80 would wrap and leave an empty row before its line end.
  for (const NamedScreen& s : Screens) {
    for (const std::string& line : Lines(*s.text)) {
      EXPECT_LE(line.size(), 79u) << s.name << ": " << line;
    }
  }
}

// Each drawing must fit 25 rows, the row of the cursor that waits for the
// key included, so nothing scrolls out of sight.
TEST_F(PackedTextsTest, MenuAndIntroductionPagesFitTheScreen) {
  const int menu = LineEnds(FirstBanner) + 2 + LineEnds(SecondBanner) + 1 + LineEnds(MenuScreen);
  EXPECT_LE(menu + 1, 23) << "the menu leaves room below it";
  EXPECT_LE(LineEnds(FirstBanner) + LineEnds(IntroPage1) + LineEnds(SecondBanner) + 1 + 1, 25);
  EXPECT_LE(LineEnds(IntroPage2) + 1 + 1, 25);
  EXPECT_LE(LineEnds(IntroPage3) + 1 + 1, 25);
  EXPECT_LE(LineEnds(IntroPage4) + 2 + 1, 25);
  for (const PackedText* t : {&AsciiIntroScreen, &DbaseIntroScreen, &SortIntroScreen}) {
    EXPECT_LE(LineEnds(*t) + 1, 25);
  }
}

}  // namespace
}  // namespace pt
