// Countries by their names, the user's own country, and each country's
// order of the five address lines.
#include "convert/countries.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "settings/settings.h"

namespace pt {
namespace {

// Codes and names in English, German, French, Spanish and Italian, in any
// case, with or without accents (as code page 437 capitals or plain).
TEST(CountriesTest, NamesInFourLanguagesAndCodesAreKnown) {
  const struct {
    const char* written;
    const char* code;  // nullptr: none
  } cases[] = {
      {"DE", "DE"},
      {"deu", "DE"},
      {"Germany", "DE"},
      {"DEUTSCHLAND", "DE"},
      {"Allemagne", "DE"},
      {"Alemania", "DE"},
      {"Germania", "DE"},
      {"Federal Republic of Germany", "DE"},  // official
      {"\x99STERREICH", "AT"},                // Österreich as the values hold it
      {"Osterreich", "AT"},
      {"Autriche", "AT"},
      {"Espa\xA4"
       "a",
       "ES"},
      {"Royaume-Uni", "GB"},
      {"Reino Unido", "GB"},
      {"Regno Unito", "GB"},
      {"Vereinigtes K\x94nigreich", "GB"},
      {"UK", "GB"},
      {"England", "GB"},
      {"Great Britain", "GB"},
      {"United Kingdom of Great Britain and Northern Ireland", "GB"},
      {"South Korea", "KR"},  // common name
      {"Cor\x82"
       "e du Sud",
       "KR"},
      {"Bolivia", "BO"},
      {"Bolivia, Plurinational State of", "BO"},
      {"COTE D'IVOIRE", "CI"},
      {"Etats-Unis", "US"},
      {"Stati Uniti", "US"},
      {"U.S.A.", "US"},
      {"Suisse", "CH"},
      {"Svizzera", "CH"},
      {"Schweiz", "CH"},
      {"Japon", "JP"},
      {"Giappone", "JP"},
      {"Korea", nullptr},  // north or south
      {"Atlantis", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    const CountryRow* country = FindCountry(c.written);
    if (c.code == nullptr) {
      EXPECT_EQ(country, nullptr);
    } else {
      ASSERT_NE(country, nullptr);
      EXPECT_EQ(country->code, c.code);
    }
  }
  for (const char* us : {"US", "Puerto Rico", "VI", "GU", "American Samoa", "MP"})
    EXPECT_TRUE(IsUnitedStates(*FindCountry(us))) << us;
  EXPECT_FALSE(IsUnitedStates(*FindCountry("CA")));
}

// The home-country setting, else the territory of LC_ALL, LC_ADDRESS or
// LANG (the first set in the form ll_XX), else the United States.
TEST(CountriesTest, TheUsersOwnCountry) {
  const struct {
    const char* setting;  // nullptr: none
    std::vector<std::pair<std::string, std::string>> environment;
    const char* home;  // nullptr: refused
  } cases[] = {
      {nullptr, {}, "US"},
      {nullptr, {{"LANG", "de_DE.UTF-8"}}, "DE"},
      {nullptr, {{"LANG", "fr_CA"}}, "CA"},
      {nullptr, {{"LANG", "de_AT.UTF-8@euro"}, {"LC_ADDRESS", "it_CH.UTF-8"}}, "CH"},
      {nullptr, {{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "en_GB.UTF-8"}}, "GB"},
      {nullptr, {{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "C.UTF-8"}}, "DE"},  // no territory
      {nullptr, {{"LANG", "ast_ES.UTF-8"}}, "ES"},
      {nullptr, {{"LANG", "C"}, {"LC_ALL", ""}}, "US"},
      {nullptr, {{"LANG", "de_XX.UTF-8"}}, "US"},  // no country
      {nullptr, {{"LANG", "german"}}, "US"},
      {"FR", {{"LANG", "de_DE.UTF-8"}}, "FR"},
      {"deu", {}, "DE"},
      {"United Kingdom", {}, "GB"},
      {"Österreich", {}, "AT"},  // the settings file is UTF-8
      {"Utopia", {{"LANG", "de_DE.UTF-8"}}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "(no setting)");
    HeadlessPlatform platform;
    for (const auto& [name, value] : c.environment) platform.SetEnvironmentValue(name, value);
    const UserSettings settings("C:\\CONFIG\\SETTINGS",
                                c.setting ? std::string("home-country = ") + c.setting + "\n" : "");
    const CountryRow* home = nullptr;
    SettingRefusal refusal;
    const bool found = FindHomeCountry(platform, settings, home, refusal);
    if (c.home == nullptr) {
      EXPECT_FALSE(found);
      EXPECT_EQ(refusal.Cause(),
                "C:\\CONFIG\\SETTINGS: home-country = \"Utopia\": is not a country's code or "
                "English name, such as DE, DEU or Germany");
    } else {
      ASSERT_TRUE(found);
      EXPECT_EQ(home->code, c.home);
    }
  }
}

// The values 1 to 9 and 20 of a record, as the address block prints them:
// line 1 value 1, line 2 values 9, 7, 8, lines 3 and 4 values 2 and 3,
// line 5 values 4, 5, 6.
struct Values {
  std::string company, given, middle, family, street, street2, city, state, postalCode, country;
};

ListRecord RecordOf(const Values& v) {
  ListRecord r;
  const std::pair<int, const std::string*> values[] = {
      {1, &v.company}, {9, &v.given}, {7, &v.middle}, {8, &v.family},     {2, &v.street},
      {3, &v.street2}, {4, &v.city},  {5, &v.state},  {6, &v.postalCode}, {20, &v.country}};
  for (const auto& [value, text] : values) r[value - 1] = Text(std::string_view(*text));
  return r;
}

std::vector<std::string> PrintedLines(const ListRecord& r) {
  const auto join = [](std::initializer_list<const Text*> values) {
    std::string line;
    for (const Text* t : values) {
      if (t->empty()) continue;
      if (!line.empty()) line += ' ';
      line += t->str();
    }
    return line;
  };
  return {r[0].str(), join({&r[8], &r[6], &r[7]}), r[1].str(), r[2].str(),
          join({&r[3], &r[4], &r[5]})};
}

TEST(CountriesTest, EachCountryInItsOrderWithinFiveLines) {
  const CountryRow& us = *FindCountry("US");
  const CountryRow& germany = *FindCountry("DE");
  const struct {
    const char* what;
    const CountryRow& home;
    Values values;
    std::vector<std::string> lines;  // lines 1 to 5 as printed
    std::vector<std::string> counts;
  } cases[] = {
      {"German",
       us,
       {"", "J\x9ARGEN", "", "WEISS", "HAUPTSTR. 5", "", "STUTTGART", "", "70173", "DE"},
       {"", "J\x9ARGEN WEISS", "HAUPTSTR. 5", "70173 STUTTGART", "GERMANY"},
       {"1 RECORDS OUTSIDE THE US IN THEIR COUNTRY'S ORDER"}},
      {"Canadian: the state between city and code",
       us,
       {"", "ANN", "", "LEE", "24 SUSSEX DR", "", "OTTAWA", "ON", "K1A 0B6", "CANADA"},
       {"", "ANN LEE", "24 SUSSEX DR", "OTTAWA ON K1A 0B6", "CANADA"},
       {"1 RECORDS OUTSIDE THE US IN THEIR COUNTRY'S ORDER"}},
      {"British: the postcode on a line of its own, the name moves to line 1",
       us,
       {"", "ANN", "B", "LEE", "10 DOWNING ST", "", "LONDON", "", "SW1A 2AA", "UK"},
       {"ANN B LEE", "10 DOWNING ST", "LONDON", "SW1A 2AA", "UNITED KINGDOM"},
       {"1 RECORDS OUTSIDE THE US IN THEIR COUNTRY'S ORDER"}},
      {"French: the street lines joined to make room",
       us,
       {"ACME", "ZO\x90", "", "ROUX", "5 RUE DE LA PAIX", "B\x83TIMENT B", "PARIS", "", "75002",
        "FRANCE"},
       {"ACME", "ZO\x90 ROUX", "5 RUE DE LA PAIX, B\x83TIMENT B", "75002 PARIS", "FRANCE"},
       {"1 RECORDS OUTSIDE THE US IN THEIR COUNTRY'S ORDER"}},
      {"Japanese: city, prefecture, code",
       us,
       {"", "HANAKO", "", "SATO", "1-1 MARUNOUCHI", "", "CHIYODA-KU", "TOKYO", "100-0005", "JP"},
       {"", "HANAKO SATO", "1-1 MARUNOUCHI", "CHIYODA-KU TOKYO 100-0005", "JAPAN"},
       {"1 RECORDS OUTSIDE THE US IN THEIR COUNTRY'S ORDER"}},
      {"a German user's German record: no country line",
       germany,
       {"FIRMA", "J\x9ARGEN", "", "WEISS", "HAUPTSTR. 5", "HINTERHAUS", "STUTTGART", "BW", "70173",
        ""},
       {"FIRMA", "J\x9ARGEN WEISS", "HAUPTSTR. 5", "HINTERHAUS", "70173 STUTTGART"},
       {"1 RECORDS OUTSIDE THE US IN THEIR COUNTRY'S ORDER",
        "1 STATES, CITIES OR CODES LEFT OUT, UNUSED IN THEIR COUNTRY (FIRST: ROW 7)"}},
      {"an unknown country: as written, the generic order",
       us,
       {"", "ANN", "", "LEE", "1 MAIN RD", "", "ZENDA", "RURITANIA WEST", "12345", "RURITANIA"},
       {"ANN LEE", "1 MAIN RD", "12345 ZENDA", "RURITANIA WEST", "RURITANIA"},
       {"1 RECORDS OUTSIDE THE US IN THEIR COUNTRY'S ORDER",
        "1 COUNTRIES NOT KNOWN, PRINTED AS WRITTEN (FIRST: ROW 7)"}},
      {"six lines after both joins: the state's own line left out, counted",
       us,
       {"ACME", "ANN", "", "LEE", "1 MAIN ST", "FLAT 2", "DUBLIN", "CO. DUBLIN", "D02 X285",
        "IRELAND"},
       {"ACME, ANN LEE", "1 MAIN ST, FLAT 2", "DUBLIN", "D02 X285", "IRELAND"},
       {"1 RECORDS OUTSIDE THE US IN THEIR COUNTRY'S ORDER",
        "1 ADDRESS LINES LEFT OUT: MORE THAN FIVE (FIRST: ROW 7)"}},
      {"a country line longer than 41 characters: cut, counted",
       us,
       {"", "ANN", "", "LEE", "KING EDWARD POINT", "", "", "", "SIQQ 1ZZ", "GS"},
       {"", "ANN LEE", "KING EDWARD POINT", "SIQQ 1ZZ",
        std::string("SOUTH GEORGIA AND THE SOUTH SANDWICH ISLANDS").substr(0, 41)},
       {"1 RECORDS OUTSIDE THE US IN THEIR COUNTRY'S ORDER",
        "1 ADDRESS LINES CUT TO 41 CHARACTERS (FIRST: ROW 7)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CountryLayout layout(c.home);
    ListRecord record = RecordOf(c.values);
    EXPECT_TRUE(layout.LayOut(record, 7));
    EXPECT_EQ(PrintedLines(record), c.lines);
    EXPECT_TRUE(record[4].empty() && record[5].empty());  // no state code, no sort key
    EXPECT_EQ(record[19].str(), c.values.country);        // carried as written
    EXPECT_EQ(layout.CountRows("ROW"), c.counts);
  }
}

// A US record (any spelling, a territory, or none for a US user) is left
// as it is, for the US form of the address block, and written as a file
// without a country column writes it: its country value goes.
TEST(CountriesTest, AUsRecordStaysAsItIs) {
  const Values us = {"ACME",    "ANN",      "B",  "LEE",   "12 ELM ST",
                     "SUITE 4", "PORTLAND", "ME", "04101", ""};
  for (const char* country : {"", "USA", "United States", "ETATS-UNIS", "PR", "Guam"}) {
    SCOPED_TRACE(country);
    CountryLayout layout(*FindCountry("US"));
    Values v = us;
    v.country = country;
    ListRecord record = RecordOf(v);
    ListRecord before = record;
    before[19].clear();
    EXPECT_FALSE(layout.LayOut(record, 2));
    EXPECT_EQ(record, before);
    EXPECT_TRUE(layout.CountRows("ROW").empty());
  }
  // A German user's US record too; a German user's record without a
  // country is German.
  CountryLayout layout(*FindCountry("DE"));
  ListRecord record =
      RecordOf({"", "ANN", "", "LEE", "12 ELM ST", "", "PORTLAND", "ME", "04101", "US"});
  EXPECT_FALSE(layout.LayOut(record, 2));
  record[19].clear();
  EXPECT_TRUE(layout.LayOut(record, 3));
  EXPECT_EQ(PrintedLines(record),
            (std::vector<std::string>{"", "", "ANN LEE", "12 ELM ST", "04101 PORTLAND"}));
}

// A territory given only as the country is the record's state, so that the
// US form prints it; a state already there stays.
TEST(CountriesTest, ATerritoryWithoutAStateIsItsState) {
  CountryLayout layout(*FindCountry("US"));
  for (const auto& [country, state, want] :
       std::vector<std::tuple<std::string, std::string, std::string>>{
           {"Puerto Rico", "", "PR"}, {"GU", "", "GU"}, {"PR", "NY", "NY"}, {"USA", "", ""}}) {
    SCOPED_TRACE(country);
    ListRecord record =
        RecordOf({"", "ANN", "", "LEE", "1 CALLE LUNA", "", "SAN JUAN", state, "907", country});
    EXPECT_FALSE(layout.LayOut(record, 2));
    EXPECT_EQ(record[4].str(), want);
    EXPECT_TRUE(record[19].empty());
  }
}

}  // namespace
}  // namespace pt
