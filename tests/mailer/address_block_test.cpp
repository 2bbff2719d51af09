#include <gtest/gtest.h>

#include <array>
#include <string>

#include "mailer/mailer.h"

namespace pt {
namespace {

class AddressBlock : public ::testing::Test {
 protected:
  // The five lines built from a record line.
  std::array<std::string, 5> Assemble(const std::string& line) {
    const auto address = AssembleAddress(Text(line));
    std::array<std::string, 5> lines;
    for (int i = 0; i < 5; ++i) lines[i] = address[i].str();
    return lines;
  }

  // A record line with fields 4 (postal code) to 12 given, 1 to 3 carried.
  static std::string Record(const std::string& postal, const std::string& state,
                            const std::string& place, const std::string& line4,
                            const std::string& line3, const std::string& attention,
                            const std::string& part3, const std::string& part2,
                            const std::string& part1) {
    return "* C1 C2 C3 " + postal + " " + state + " " + place + " " + line4 + " " + line3 + " " +
           attention + " " + part3 + " " + part2 + " " + part1 + " C13 C14";
  }
};

TEST_F(AddressBlock, ComposesTheFiveLinesOfAUsAddress) {
  const auto lines = Assemble(
      Record("12345-6789", "ny", "New_York", "7_Main_St", "Suite_5", "!", "Inc.", "Acme", "Dr_Jo"));
  EXPECT_EQ(lines[0], "AUTHOR SUBMISSIONS & UPDATES ");
  EXPECT_EQ(lines[1], "DR JO ACME INC. ");
  EXPECT_EQ(lines[2], "SUITE 5 ");
  EXPECT_EQ(lines[3], "7 MAIN ST ");
  EXPECT_EQ(lines[4], "NEW YORK  NY 12345-6789 USA");
}

TEST_F(AddressBlock, ARecordOfOnlyAMarkerGivesFiveEmptyLines) {
  for (const auto& line : Assemble("*")) EXPECT_EQ(line, "");
  // Nothing of the record before survives.
  Assemble(Record("1", "NY", "A", "B", "C", "D", "E", "F", "G"));
  for (const auto& line : Assemble("~")) EXPECT_EQ(line, "");
}

TEST_F(AddressBlock, AddsUsaOnlyForATwoLetterStateCode) {
  struct Case {
    const char* state;
    bool us;
  };
  const Case cases[] = {{"NY", true}, {"AL", true},   {"WY", true},  {"DC", true},
                        {"PR", true}, {"SK", false},  {"NT", false}, {"KA", false},
                        {"N", false}, {"NYC", false}, {"~", false},  {"N_", false}};
  for (const auto& c : cases) {
    const auto lines = Assemble(Record("99501", c.state, "TOWN", "~", "~", "~", "~", "~", "~"));
    const std::string state = std::string(c.state) == "~" ? "" : std::string(c.state) + " ";
    const std::string stateShown = std::string(c.state) == "N_" ? "N  " : state;
    EXPECT_EQ(lines[4], "TOWN  " + stateShown + "99501 " + (c.us ? "USA" : "")) << c.state;
  }
}

TEST_F(AddressBlock, AddsUsaOnlyWhileLine5StaysWithin41Characters) {
  // place (20) + 2 + state 3 + postal + 1: 38 characters with a 12-character postal code.
  const std::string place(20, 'P');
  EXPECT_EQ(Assemble(Record(std::string(12, '1'), "CA", place, "~", "~", "~", "~", "~", "~"))[4],
            place + "  CA " + std::string(12, '1') + " USA");
  EXPECT_EQ(Assemble(Record(std::string(13, '1'), "CA", place, "~", "~", "~", "~", "~", "~"))[4],
            place + "  CA " + std::string(13, '1') + " ");
  // A line cut at 41 gets no USA either.
  EXPECT_EQ(Assemble(Record(std::string(30, '1'), "CA", place, "~", "~", "~", "~", "~", "~"))[4],
            (place + "  CA " + std::string(30, '1')).substr(0, 41));
}

TEST_F(AddressBlock, CutsLine2At41Characters) {
  const std::string full(41, 'F');
  EXPECT_EQ(Assemble(Record("1", "NY", "T", "~", "~", "~", "THIRD", "SECOND", full))[1], full);
  const std::string part(30, 'F');
  EXPECT_EQ(Assemble(Record("1", "NY", "T", "~", "~", "~", "THIRD", "SECOND", part))[1],
            (part + " SECOND THIRD").substr(0, 41));
  EXPECT_EQ(Assemble(Record("1", "NY", "T", "L4", "L3", "ATT", "~", "~", "~"))[1], "");
}

}  // namespace
}  // namespace pt
