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
  HeadlessPlatform platform;
  Program p(platform);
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
    p.mailer.CurrentRecordLine = line;
    AssembleAddress(p);
    for (const Text& address : p.mailer.AddressLines) ASSERT_LE(address.size(), FieldWidth);
  }
}

}  // namespace
}  // namespace pt
