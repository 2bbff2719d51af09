#include "mailer/imb_barcode.h"

#include <gtest/gtest.h>

namespace pt {
namespace {

// The USPS's own cases: the four examples of the barcode's definition
// (one tracking code, each length of routing code) and four rows of its
// encoder's installation test.
TEST(ImbEncoding, GivesTheBarsOfTheUspsTestCases) {
  struct Case {
    const char* tracking;
    const char* routing;
    const char* bars;
  } cases[] = {
      {"01234567094987654321", "",
       "ATTFATTDTTADTAATTDTDTATTDAFDDFADFDFTFFFFFTATFAAAATDFFTDAADFTFDTDT"},
      {"01234567094987654321", "01234",
       "DTTAFADDTTFTDTFTFDTDDADADAFADFATDDFTAAAFDTTADFAAATDFDTDFADDDTDFFT"},
      {"01234567094987654321", "012345678",
       "ADFTTAFDTTTTFATTADTAAATFTFTATDAAAFDDADATATDTDTTDFDTDATADADTDFFTFA"},
      {"01234567094987654321", "01234567891",
       "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA"},
      {"53379777234994544928", "51135759461",
       "DAFDTDAFFDFTDADTDDFTTFDTATATFFFDFTTFFFTFDDTDAAFATDFTFDFDTTTDTTFDA"},
      {"53055494689272602879", "13765583689",
       "AFDADAFTAFDTDFTFTFDAAFDDTAFDFDTTFADATAATAAAADDDFAAAAATDADAFADFTTT"},
      {"40120111574675115924", "62176609110",
       "DDAFFFDAFTFDFFAAATTTDDFFTFADDFAFTTDAAAAAADFTTFDTAFDDTDDADATDAFAFF"},
      {"82205455868913559972", "54765515722",
       "TTTADTFFADAFDTTFDTAADATFFFADFFTDDFFFATDADAATAAADDATFTAADFADTADADD"},
  };
  for (const Case& c : cases) {
    ImbBars bars{};
    ASSERT_TRUE(EncodeImb(c.tracking, c.routing, bars)) << c.tracking << " " << c.routing;
    EXPECT_EQ(ImbBarLetters(bars), c.bars) << c.tracking << " " << c.routing;
  }
}

TEST(ImbEncoding, RefusesCodesTheUspsRefuses) {
  ImbBars bars{};
  // A barcode ID's second digit above 4, a letter, a short tracking code,
  // a routing code of a length that is none of the four.
  EXPECT_FALSE(EncodeImb("57379777234994544928", "51135759461", bars));
  EXPECT_FALSE(EncodeImb("4012X111574675115924", "62176609110", bars));
  EXPECT_FALSE(EncodeImb("0123456709498765432", "", bars));
  EXPECT_FALSE(EncodeImb("01234567094987654321", "1234567", bars));
}

TEST(ImbRoutingCode, TakesTheFormsOfAZipCodeAsTheyStand) {
  struct Case {
    const char* postalCode;
    const char* routing;
  } cases[] = {
      {"10001", "10001"},
      {"100011234", "100011234"},
      {"10001-1234", "100011234"},
      {"10001123401", "10001123401"},
      {"10001-1234-01", "10001123401"},
      {"10001-123401", "10001123401"},
      {"100011234-01", "10001123401"},
      {"1001", ""},
      {"", ""},
      {"10001-", ""},
      {"1000-11234", ""},
      {"10001--1234", ""},
      {"10001 1234", ""},
      {"SW1A 2AA", ""},
      {"1000112345", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ImbRoutingCode(c.postalCode), c.routing) << c.postalCode;
}

TEST(ImbTrackingCode, FillsTheSerialToTheDigitsTheMailerIdLeaves) {
  EXPECT_EQ(ImbTrackingCode("01", "234", "567094", 987654321), "01234567094987654321");
  EXPECT_EQ(ImbTrackingCode("00", "270", "567094", 42), "00270567094000000042");
  EXPECT_EQ(ImbTrackingCode("00", "270", "912345678", 42), "00270912345678000042");
  EXPECT_EQ(ImbSerialRange("567094"), 1'000'000'000u);
  EXPECT_EQ(ImbSerialRange("912345678"), 1'000'000u);
}

TEST(ImbRecords, AreThoseOfTheUsAndItsTerritories) {
  for (const char* state : {"NY ", "PR ", "DC ", "VI ", "GU ", "AS ", "MP "})
    EXPECT_TRUE(TakesImb(Text(state))) << state;
  for (const char* state : {"ON ", "", "NY", "NYC ", "ny "})
    EXPECT_FALSE(TakesImb(Text(state))) << state;
}

}  // namespace
}  // namespace pt
