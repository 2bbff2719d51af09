#include <gtest/gtest.h>

#include <random>
#include <string>

#include "mailer/mailer.h"
#include "support/program_fixture.h"

namespace pt {
namespace {

// Arbitrary record lines, heavy in the bytes the field reader treats
// specially, up to the full 255 characters.
std::string RandomLine(std::mt19937& random) {
  static const std::string kSpecial = "  ~_!#\t\x1a\r*|-+";
  std::uniform_int_distribution<int> length(0, 255), pick(0, 3), byte(0, 255),
      special(0, static_cast<int>(kSpecial.size()) - 1);
  std::string line(length(random), ' ');
  for (char& c : line)
    c = pick(random) == 0 ? static_cast<char>(byte(random)) : kSpecial[special(random)];
  return line;
}

TEST(ArbitraryAddressLines, NeverGiveAFieldOrAddressLineWiderThan41) {
  std::mt19937 random(20240601);
  for (int round = 0; round < 500; ++round) {
    const Text line(RandomLine(random));
    for (int n = 0; n <= 255; ++n) {
      const Text field = GetField(line, n);
      ASSERT_LE(field.size(), FieldWidth);
      if (!field.empty() && field.size() < FieldWidth) {
        ASSERT_EQ(field.back(), ' ');
      }
      ASSERT_EQ(UpperCase(field), field);
    }
    for (const Text& address : AssembleAddress(line)) ASSERT_LE(address.size(), FieldWidth);
  }
}

// Record-like lines: thirteen words, among them the empty mark, the attention
// codes, state codes and words of up to 45 characters, in any case.
std::string RandomRecord(std::mt19937& random) {
  static const char* const kWords[] = {"~", "!", "#", "NY", "ny", "SK", "N", "NYC", "WY"};
  static const std::string kLetters = "ABCXYZabcxyz_019";
  std::uniform_int_distribution<int> kind(0, 11), word(0, 8), length(1, 45),
      letter(0, static_cast<int>(kLetters.size()) - 1);
  std::string line = "*";
  for (int n = 1; n <= 13; ++n) {
    line += ' ';
    if (const int k = kind(random); k < 9) {
      line += kWords[word(random)];
    } else {
      for (int i = length(random); i > 0; --i) line += kLetters[letter(random)];
    }
  }
  return line;
}

TEST(ArbitraryAddressLines, AreTheirFieldsJoinedAndCutAsTheRulesSay) {
  std::mt19937 random(20240602);
  const auto joined = [](const Text& line, std::initializer_list<int> fields) {
    Text out = Text::WithMax(FieldWidth);
    for (int n : fields) out += GetField(line, n);
    return out.str();
  };
  for (int round = 0; round < 2000; ++round) {
    const Text line(RandomRecord(random));
    const AddressBlock got = AssembleAddress(line);
    SCOPED_TRACE(line.str());
    ASSERT_EQ(got[0].str(), joined(line, {9}));
    ASSERT_EQ(got[1].str(), joined(line, {12, 11, 10}));
    ASSERT_EQ(got[2].str(), joined(line, {8}));
    ASSERT_EQ(got[3].str(), joined(line, {7}));
    std::string last = joined(line, {6, 5, 4});
    const std::string state = GetField(line, 5).str();
    if (state.size() == 3 && IsStateCode(std::string_view(state).substr(0, 2)) && last.size() <= 38)
      last += "USA";
    ASSERT_EQ(got[4].str(), last);
  }
}

}  // namespace
}  // namespace pt
