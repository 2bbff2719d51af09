#include <gtest/gtest.h>

#include <random>
#include <string>

#include "address_record/address_record.h"
#include "console/console.h"

namespace pt {
namespace {

// The stored word written into a room of its own.
std::string EncodedInto(std::string_view raw) {
  Byte to[Text::kMaxLength];
  return std::string(reinterpret_cast<const char*>(to), EncodeValueInto(raw, to));
}

struct EncodeCase {
  const char* value;
  const char* stored;
};

TEST(EncodeField, StoresEachValueAsOneUpperCaseWord) {
  const EncodeCase cases[] = {
      {"", "~"},
      {"    ", "~"},
      {" john  smith ", "JOHN_SMITH"},
      {"a   b    c", "A_B_C"},
      {"author submissions & updates", "!"},
      {" Author  Submissions & Updates ", "!"},
      {"SHAREWARE LIBRARY SUBMISSION", "#"},
      {"shareware library submissions", "SHAREWARE_LIBRARY_SUBMISSIONS"},
      {"already_joined", "ALREADY_JOINED"},
      {"~", "~"},
      {"a\tb", "A\tB"},
      {"\x84rger", "\x84RGER"},  // only a-z change case
      {"\xe9t\xe9 z", "\xe9T\xe9_Z"},
      {"  main   st. 5 ", "MAIN_ST._5"},
      {"O'Neil_&_Sons", "O'NEIL_&_SONS"},
      {"AUTHOR_SUBMISSIONS & UPDATES",
       "AUTHOR_SUBMISSIONS_&_UPDATES"},  // an underscore is no space
      {"AUTHOR SUBMISSIONS & UPDATES!", "AUTHOR_SUBMISSIONS_&_UPDATES!"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodeField(c.value).str(), c.stored) << '"' << c.value << '"';
    EXPECT_EQ(EncodedInto(c.value), c.stored) << '"' << c.value << '"';
  }
}

// The encoding as first written, step by step: the reference for the
// one-pass form.
Text EncodeFieldStepByStep(const Text& value) {
  Text v = value;
  for (int i = v.Find(Text("  ")); i >= 0; i = v.Find(Text("  "), i)) v.Erase(i, 1);
  if (!v.empty() && v.back() == ' ') v.Truncate(v.size() - 1);
  if (!v.empty() && v[0] == ' ') v.Erase(0, 1);
  if (v.empty()) return Text::OfChar(EmptyFieldMark);
  const Text upper = UpperCase(v);
  if (upper == kAuthorAttentionText) return Text("!");
  if (upper == kLibraryAttentionText) return Text("#");
  for (int i = 0; i < v.size(); ++i)
    if (v[i] == ' ') v[i] = '_';
  return UpperCase(v);
}

TEST(EncodeField, InPlaceAndIntoARoomGiveWhatTheStepByStepEncodingGivesForArbitraryValues) {
  std::mt19937 random(8191);
  // Spaces, case and the attention texts are what the encoding looks at.
  const std::string kPieces[] = {" ", "  ", "   ", "a", "Z", "_", "~", "\t", "\xe4", "\x84",
                                 "Author Submissions & Updates", "SHAREWARE LIBRARY SUBMISSION",
                                 "shareware  library submission", std::string("x\0y", 3),
                                 // Next to the small letters, and with the case bit of one.
                                 "`{@[", "z", "\xe1\xfa\x7f\x80\xc1",
                                 // Padding as fixed-width fields have it.
                                 std::string(100, 'q'), std::string(90, ' ')};
  std::uniform_int_distribution<int> pieces(0, 12), piece(0, std::size(kPieces) - 1), byte(0, 255),
      max(1, 255);
  for (int round = 0; round < 20000; ++round) {
    std::string s;
    for (int n = pieces(random); n > 0; --n)
      s +=
          round % 4 == 0 ? std::string(1, static_cast<char>(byte(random))) : kPieces[piece(random)];
    Text value = round % 3 == 0 ? Text::WithMax(max(random)) : Text();
    value = std::string_view(s);
    Text fast = value;
    EncodeFieldInPlace(fast);
    const Text reference = EncodeFieldStepByStep(value);
    ASSERT_EQ(fast.str(), reference.str()) << '"' << value.str() << '"';
    ASSERT_EQ(EncodedInto(value.view()), reference.str()) << '"' << value.str() << '"';
  }
}

// A record line whose fields 1..n are the given words.
Text RecordLine(std::initializer_list<std::string> words, char marker = '*') {
  std::string line(1, marker);
  for (const auto& w : words) line += " " + w;
  return Text(line);
}

struct GetCase {
  std::string line;
  int n;
  std::string field;
};

TEST(GetField, DecodesTheNthWordWithItsTrailingSeparator) {
  const std::string w39(39, 'P'), w40(40, 'Q'), w41(41, 'R'), w45 = std::string(41, 'S') + "TAIL";
  const GetCase cases[] = {
      {"* ALPHA BETA", 1, "ALPHA "},
      {"* ALPHA BETA", 2, "BETA "},
      {"  ALPHA BETA", 1, "ALPHA "},
      {"*  ALPHA BETA", 1, "ALPHA "},
      {"* ALPHA     BETA", 2, "BETA "},
      {"* ALPHA BETA", 3, ""},
      {"* ALPHA BETA   ", 3, ""},
      {"*", 1, ""},
      {"", 4, ""},
      {"* ~ BETA", 1, ""},
      {"* ~X BETA", 1, ""},
      {"* X~ BETA", 1, "X~ "},
      {"* NEW_YORK", 1, "NEW YORK "},
      {"* a_b c", 1, "A B "},
      {"* A\tB C", 1, "A\tB "},
      {"* " + w40, 1, w40 + " "},
      {"* " + w41, 1, w41},
      {"* " + w45 + " NEXT", 1, w45.substr(0, 41)},
      {"* " + w45 + " NEXT", 2, "NEXT "},
      {"* " + w39 + "_", 1, w39 + "  "},  // a trailing "_" is a space like any other
      {"* MARK", 0, "* "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetField(Text(c.line), c.n).str(), c.field) << '"' << c.line << "\" field " << c.n;
}

// Every byte a word can hold, as the one character of field 1.
TEST(GetField, ShowsOnlyUnderscoresAndSmallLettersDifferently) {
  for (int c = 0; c < 256; ++c) {
    if (c == ' ' || c == EmptyFieldMark) continue;
    const int shown = c == '_' ? ' ' : (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
    const std::string line = std::string("* ") + static_cast<char>(c) + " NEXT";
    const std::string expected = std::string(1, static_cast<char>(shown)) + " ";
    EXPECT_EQ(GetField(Text(line), 1).str(), expected) << c;
  }
}

TEST(GetField, GivesThePlaceNameFieldTwoSpacesWhileTheyFit) {
  const std::string w38(38, 'A'), w39(39, 'B'), w40(40, 'C'), w41(41, 'D');
  EXPECT_EQ(GetField(RecordLine({"1", "2", "3", "4", "5", w38}), 6).str(), w38 + "  ");
  EXPECT_EQ(GetField(RecordLine({"1", "2", "3", "4", "5", w39}), 6).str(), w39 + "  ");
  EXPECT_EQ(GetField(RecordLine({"1", "2", "3", "4", "5", w40}), 6).str(), w40 + " ");
  EXPECT_EQ(GetField(RecordLine({"1", "2", "3", "4", "5", w41}), 6).str(), w41);
  EXPECT_EQ(GetField(RecordLine({"1", "2", "3", "4", w39}), 5).str(), w39 + " ");
  EXPECT_EQ(GetField(RecordLine({"1", "2", "3", "4", "5", "~"}), 6).str(), "");
}

TEST(GetField, ExpandsTheAttentionCodesOnlyInField9) {
  const Text line = RecordLine({"!", "#", "3", "4", "5", "6", "7", "#", "#"});
  EXPECT_EQ(GetField(line, 9).str(), "SHAREWARE LIBRARY SUBMISSION ");
  EXPECT_EQ(GetField(line, 8).str(), "# ");
  EXPECT_EQ(GetField(line, 1).str(), "! ");
  EXPECT_EQ(GetField(line, 2).str(), "# ");
  EXPECT_EQ(GetField(RecordLine({"1", "2", "3", "4", "5", "6", "7", "8", "!"}), 9).str(),
            "AUTHOR SUBMISSIONS & UPDATES ");
  EXPECT_EQ(GetField(RecordLine({"1", "2", "3", "4", "5", "6", "7", "8", "!!"}), 9).str(), "!! ");
}

TEST(FieldEncoding, ReadsBackWhatWasStored) {
  const char* values[] = {"  Suite 200, Main St. ", "tom_jones", "", "~",
                          "Shareware library submission"};
  const char* expected[] = {"SUITE 200, MAIN ST. ", "TOM JONES ", "", "",
                            "SHAREWARE LIBRARY SUBMISSION "};
  for (int i = 0; i < 5; ++i) {
    std::initializer_list<std::string> words = {
        "1", "2", "3", "4", "5", "6", "7", "8", EncodeField(values[i]).str()};
    EXPECT_EQ(GetField(RecordLine(words), 9).str(), expected[i]) << values[i];
  }
}

}  // namespace
}  // namespace pt
