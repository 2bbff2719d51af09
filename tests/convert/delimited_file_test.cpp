#include "convert/delimited_file.h"

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "convert_fixture.h"

namespace pt {
namespace {

class DelimitedFileTest : public ConvertTest {
 protected:
  void SetUp() override {
    ConvertTest::SetUp();
    platform.AddDirectory("C:\\OUT");
  }
  void TearDown() override {
    EXPECT_EQ(platform.OpenFileCount(), 0);
    EXPECT_EQ(p.Memory.Free(), p.Memory.Capacity());
  }
  // Option C on C:\<name> into C:\OUT: C at the estimate, century 19 when a
  // date column is mapped, the answer at the mapping screen and a key at
  // the closing notice (or N at the introduction after a start over), or
  // the late keys given.
  void Convert(const std::string& name, const std::string& bytes, bool date = false,
               const std::string& answer = "Y", const std::string& late = "") {
    if (platform.Exists("C:\\" + name)) platform.RemoveFile("C:\\" + name);
    platform.AddFile("C:\\" + name, bytes);
    platform.PushKeys("Y" + name + "\r\rOUT\r\rC" + (date ? "19\r\r" : "") + answer);
    PushLateKeys(!late.empty() ? late : answer == "Y" ? " " : "N");
    ConvertAsciiList(p);
    EXPECT_EQ(platform.PendingKeys(), 0u);
    EXPECT_EQ(platform.FileContents("C:\\" + name), bytes);
  }
  std::string Out(int n) {
    const std::string name = "C:\\OUT\\" + std::to_string(n) + ".ADR";
    return platform.Exists(name) ? platform.FileContents(name) : "";
  }
  void RemoveOutput() {
    for (int n = 1; platform.Exists("C:\\OUT\\" + std::to_string(n) + ".ADR"); ++n)
      platform.RemoveFile("C:\\OUT\\" + std::to_string(n) + ".ADR");
  }
  // The record lines of 1.ADR, after its first, empty line.
  std::vector<std::string> Records() {
    const std::string file = Out(1);
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = file.find("\r\n", at)) != std::string::npos; at = end + 2)
      lines.push_back(file.substr(at, end - at));
    EXPECT_FALSE(lines.empty());
    if (!lines.empty()) {
      EXPECT_EQ(lines[0], "");
      lines.erase(lines.begin());
    }
    return lines;
  }
  // The keys of a walk through the change screen: for each place, in the
  // screen's order, what typed holds for its value, else Enter alone.
  static std::string WalkKeys(const std::map<int, std::string>& typed = {}) {
    std::string keys;
    for (const MappedPlace& place : MappedPlaces) {
      const auto it = typed.find(place.value);
      keys += it == typed.end() ? "\r" : it->second;
    }
    return keys;
  }
  // After a refusal's key, the change screen left as it is: refused again,
  // its key, and N at the introduction.
  static std::string RefusedTwiceKeys() { return " " + WalkKeys() + " N"; }
  // The record line of a row whose only values are value 9 and value 4.
  static std::string NameAndCity(const std::string& name, const std::string& city) {
    return "  ~ ~ ~ ~ ~ " + city + " ~ ~ ~ ~ ~ " + name + " ~ ~ ~ ~ ~ ~ ~";
  }
  // The columns the header row of bytes maps, as "value@column" words.
  std::string MappingOf(const std::string& bytes, bool tabs = false) {
    if (platform.Exists("C:\\H.CSV")) platform.RemoveFile("C:\\H.CSV");
    platform.AddFile("C:\\H.CSV", bytes);
    FileHandle h = kNoFile;
    EXPECT_EQ(platform.OpenFile(Text("C:\\H.CSV"), OpenMode::Read, h), kOk);
    std::vector<Byte> block(4096);
    Utf8Source source;
    EXPECT_EQ(source.Open(platform, h, block.data(), 4096), kOk);
    DelimitedReader reader(source, tabs);
    ValueMaker maker;
    ColumnMapping mapping;
    HeaderSink header(maker, mapping);
    std::string words;
    const RowRead read = reader.NextRow(header, UINT32_MAX);
    mapping.Finish();
    if (read == RowRead::Row)
      for (const ColumnMapping::Column& c : mapping.mapped)
        words += (words.empty() ? "" : " ") + std::to_string(c.value) + "@" +
                 std::to_string(c.column) + (c.group ? "/" + std::to_string(c.group) : "");
    platform.CloseFile(h);
    return words + " unused " + std::to_string(mapping.unusedCount);
  }
};

TEST_F(DelimitedFileTest, HeaderNamesChooseTheValues) {
  struct Case {
    const char* header;
    const char* mapping;
  } cases[] = {
      {"Company,First Name,Middle Name,Last Name,Address,Address 2,City,State,Zip,Date",
       "1@0 9@1 7@2 8@3 2@4 3@5 4@6 5@7 6@8 14@9 unused 0"},
      // Everything but letters and digits is dropped, case is ignored.
      {"ORGANISATION,given_name,Initial,SURNAME,Street-1,apt.,town,Province,Postal Code",
       "1@0 9@1 7@2 8@3 2@4 3@5 4@6 5@7 6@8 unused 0"},
      {"Zip_Code,ZIP code,zipcode", "6@0 unused 2"},
      // The first column of a value gives it; the later ones are not used.
      {"Name,First Name,Phone,E-mail,City", "9@0 4@4 unused 3"},
      {"attn,Full Name,addr,Suite,locality,st,zip4", "1@0 9@1 2@2 3@3 4@4 5@5 6@6 unused 0"},
      {"\"Last\",\"Street\r\nAddress\"", "8@0 2@1 unused 0"},  // a line break is a space
      {"Phone,Notes,Birthday", " unused 3"},
      {"\r\n,, ,\r\n\r\nCity", "4@0 unused 0"},  // blank rows before the header
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    EXPECT_EQ(MappingOf(std::string(c.header) + "\r\nx,y\r\n"), c.mapping);
  }
}

// Headers as the tools write them ("value@column/group"; the group's
// number after the slash, none for the columns without a prefix).
TEST_F(DelimitedFileTest, ExportHeadersChooseTheValues) {
  struct Case {
    const char* tool;
    const char* header;
    const char* mapping;
  } cases[] = {
      {"Google Contacts",
       "First Name,Middle Name,Last Name,Nickname,Organization Name,Organization Title,"
       "E-mail 1 - Value,Address 1 - Label,Address 1 - Formatted,Address 1 - Street,"
       "Address 1 - City,Address 1 - PO Box,Address 1 - Region,Address 1 - Postal Code,"
       "Address 1 - Country,Address 1 - Extended Address,Address 2 - Street,Address 2 - City",
       "9@0 7@1 8@2 1@4 2@9/1 4@10/1 23@11/1 5@12/1 6@13/1 20@14/1 3@15/1 2@16/2 4@17/2 "
       "unused 5"},
      {"Google Contacts, older form",
       "Name,Given Name,Additional Name,Family Name,Initials,Organization 1 - Type,"
       "Organization 1 - Name,Address 1 - Type,Address 1 - Street,Address 1 - City,"
       "Address 1 - Region,Address 1 - Postal Code",
       "9@1 7@2 8@3 1@6 2@8/1 4@9/1 5@10/1 6@11/1 unused 4"},
      {"Outlook",
       "Title,First Name,Middle Name,Last Name,Suffix,Company,Department,Job Title,"
       "Business Street,Business Street 2,Business Street 3,Business City,Business State,"
       "Business Postal Code,Business Country/Region,Home Street,Home City,Home State,"
       "Home Postal Code",
       "9@1 7@2 8@3 1@5 2@8/1 3@9/1 3@10/1 4@11/1 5@12/1 6@13/1 20@14/1 2@15/2 4@16/2 5@17/2 "
       "6@18/2 unused 4"},
      {"Thunderbird",
       "First Name,Last Name,Display Name,Nickname,Primary Email,Home Address,Home Address 2,"
       "Home City,Home State,Home ZipCode,Home Country,Work Address,Work City,Work ZipCode,"
       "Organization",
       "9@0 8@1 2@5/1 3@6/1 4@7/1 5@8/1 6@9/1 20@10/1 2@11/2 4@12/2 6@13/2 1@14 unused 3"},
      {"LibreOffice Base", "FirstName,LastName,Address,City,StateOrProvince,PostalCode",
       "9@0 8@1 2@2 4@3 5@4 6@5 unused 0"},
      // The group after the place; Outlook's "Ort" beside it is an office's
      // location, no city.
      {"Outlook, German",
       "Anrede,Vorname,Weitere Vornamen,Nachname,Firma,Straße geschäftlich,"
       "Straße geschäftlich 2,Ort geschäftlich,Region geschäftlich,Postleitzahl geschäftlich,"
       "Straße privat,Straße privat 3,Ort privat,Bundesland/Kanton privat,Postleitzahl privat,"
       "Weitere Straße,Weiterer Ort,Weiteres/r Bundesland/Kanton,Weitere Postleitzahl,"
       "Telefon privat,Ort,Postfach geschäftlich,Weiteres Postfach",
       "9@1 7@2 8@3 1@4 2@5/1 3@6/1 4@7/1 5@8/1 6@9/1 2@10/2 3@11/2 4@12/2 5@13/2 6@14/2 "
       "2@15/3 4@16/3 5@17/3 6@18/3 23@21/1 23@22/3 unused 3"},
      {"Outlook, French",
       "Titre,Prénom,Deuxième prénom,Nom,Société ,Rue (bureau),Rue (bureau) 2,Ville (bureau),"
       "Dép/Région (bureau),Code postal (bureau),Rue (domicile),Ville (domicile),"
       "Code postal (domicile),Rue (autre),Ville (autre)",
       "9@1 7@2 8@3 1@4 2@5/1 3@6/1 4@7/1 5@8/1 6@9/1 2@10/2 4@11/2 6@12/2 2@13/3 4@14/3 "
       "unused 1"},
      {"Outlook's countries, German and French",
       "Straße geschäftlich,Land/Region geschäftlich,Rue (domicile),Pays/Région (domicile)",
       "2@0/1 20@1/1 2@2/2 20@3/2 unused 0"},
      // A group word alone is no address place; "Ort" without Outlook's
      // groups is the city.
      {"group words alone", "Privat,Bureau,Geschäftlich 2,Ort,Straße", "4@3 2@4 unused 3"},
      {"German spreadsheet", "Firma,Vorname,Nachname,Straße,PLZ,Ort,Land",
       "1@0 9@1 8@2 2@3 6@4 4@5 20@6 unused 0"},
      {"French", "Société,Prénom,Nom,Adresse,Code postal,Ville,Pays",
       "1@0 9@1 8@2 2@3 6@4 4@5 20@6 unused 0"},
      {"Spanish", "Empresa,Nombre,Apellidos,Dirección,Código postal,Ciudad,Provincia,País",
       "1@0 9@1 8@2 2@3 6@4 4@5 5@6 20@7 unused 0"},
      {"Italian", "Azienda,Nome,Cognome,Indirizzo,CAP,Città,Provincia,Paese",
       "1@0 9@1 8@2 2@3 6@4 4@5 5@6 20@7 unused 0"},
      // A name alone, "Business" and "Postal" stay what they are; columns
      // without a prefix come first whatever their place.
      {"whole names first", "Home Phone,Work ZipCode,Postal,Business,City,Home Street 2",
       "6@1/1 6@2 1@3 4@4 3@5/2 unused 1"},
      // A full name gives way to given and family names, else it is the
      // first part as before.
      {"full name", "Name,Given Name,Family Name,City", "9@1 8@2 4@3 unused 1"},
      {"full name without a family name", "Full Name,First Name,City", "9@0 4@2 unused 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    EXPECT_EQ(MappingOf(std::string(c.header) + "\r\nx,y\r\n"), c.mapping);
  }
}

// Each row takes its whole address from the first group with a street or
// a city in it; a row with none is written and counted.
TEST_F(DelimitedFileTest, EachRowTakesTheFirstGroupWithAnAddress) {
  Convert("IN.CSV",
          "First Name,Last Name,Business Street,Business City,Business State,"
          "Business Postal Code,Home Street,Home Street 2,Home Street 3,Home City,Home State,"
          "Home Postal Code\r\n"
          "Ann,Lee,1 Main St,Boston,MA,2108,9 Elm St,Apt 2,Rear,Salem,MA,01970\r\n"
          "Bob,Roe,,,,,9 Elm St,Apt 2,Rear,Salem,MA,1970\r\n"
          "Cy,Poe,,,MA,02108,,,,,MA,01970\r\n"
          "Di,Fox,,Boston,,,3 Oak St,,,Salem,MA,01970\r\n"
          "Ed,Yu,,,,,,,,,,\r\n");
  EXPECT_EQ(Records(), (std::vector<std::string>{
                           "  ~ ~ ~ 02108 MA BOSTON ~ 1_MAIN_ST ~ LEE ~ ANN ~ ~ ~ ~ ~ ~ ~",
                           "  ~ ~ ~ 01970 MA SALEM APT_2,_REAR 9_ELM_ST ~ ROE ~ BOB ~ ~ ~ ~ ~ ~ ~",
                           "  ~ ~ ~ ~ ~ ~ ~ ~ ~ POE ~ CY ~ ~ ~ ~ ~ ~ ~",
                           "  ~ ~ ~ ~ ~ BOSTON ~ ~ ~ FOX ~ DI ~ ~ ~ ~ ~ ~ ~",
                           "  ~ ~ ~ ~ ~ ~ ~ ~ ~ YU ~ ED ~ ~ ~ ~ ~ ~ ~"}));
  EXPECT_TRUE(
      Shown("5 RECORDS WRITTEN, FIRST FILE OUT\\1.ADR, LAST FILE OUT\\1.ADR\r\n"
            "0 CHARACTERS REPLACED BY ?, 2 POSTAL CODES GIVEN BACK THEIR LEADING ZERO\r\n"
            "2 ROWS WITHOUT AN ADDRESS (FIRST: ROW 4)\r\n"));
  // The screen shows the first group's columns and the groups in order.
  EXPECT_TRUE(Shown("line 3                3 \"Business Street\"\r\n"));
  EXPECT_TRUE(Shown("Address groups, first to last: BUSINESS, HOME\r\n"));
}

// Google's PO Box column joins line 4 after the other street lines.
TEST_F(DelimitedFileTest, APoBoxFollowsTheStreetLines) {
  Convert("IN.CSV",
          "Name,Address 1 - Street,Address 1 - City,Address 1 - PO Box,"
          "Address 1 - Extended Address\r\nAnn,1 Elm,Ville,9,Suite 4\r\nBob,,Ville,12,\r\n");
  EXPECT_EQ(Records(), (std::vector<std::string>{
                           "  ~ ~ ~ ~ ~ VILLE SUITE_4,_PO_BOX_9 1_ELM ~ ~ ~ ANN ~ ~ ~ ~ ~ ~ ~",
                           "  ~ ~ ~ ~ ~ VILLE PO_BOX_12 ~ ~ ~ ~ BOB ~ ~ ~ ~ ~ ~ ~"}));
  // The screen shows both as line 4's columns, in that order.
  EXPECT_TRUE(Shown(
      "line 4                5 \"Address 1 - Extended Address\", 4 \"Address 1 - PO Box\"\r\n"));
}

// Names as exports hold them to the bytes stored: capitals in every script.
TEST_F(DelimitedFileTest, NamesToStoredBytes) {
  struct Case {
    const char* what;
    std::string cell;  // UTF-8
    std::string stored;
  } cases[] = {
      {"accents the code page has", "Jürgen Müller, José Núñez, Ærø, Çå, Öl, Émile",
       "J\x9ARGEN_M\x9ALLER,_JOS\x90_NU\xA5"
       "EZ,_\x92RO,_\x80\x8F,_\x99L,_\x90MILE"},
      {"accents it lacks, ß", "Łódź Straße Øster Ÿvé", "LODZ_STRASSE_OSTER_YV\x90"},
      {"Greek", "Αθήνα Ελευθερίου", "ATHENA_ELEUTHERIOU"},
      {"Cyrillic", "Москва, Тверская", "MOSKVA,_TVERSKAA"},
      {"Arabic's ayn", "علي عبد الله", "'LY_'BD_ALLH"},
      {"no Turkish dotted I", "istanbul ıi", "ISTANBUL_II"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Convert("IN.CSV", "Name,City\r\n\"" + c.cell + "\",X\r\n");
    EXPECT_EQ(Records(), std::vector<std::string>{NameAndCity(c.stored, "X")});
    EXPECT_TRUE(Shown("0 CHARACTERS REPLACED BY ?"));
    RemoveOutput();
    platform.ClearStreamText();
  }
}

// One Windows-1252 byte in a UTF-8 file spoils no other accent: it is read
// as Windows-1252 and counted.
TEST_F(DelimitedFileTest, AStrayByteInUtf8IsReadAsWindows1252) {
  Convert("IN.CSV",
          "Name,City\r\nJ\xC3\xBCrgen,K\xC3\xB6ln\r\nBob,Ville\r\n"
          "Caf\xE9 \x80,\xC3\xA9\xE9\r\n");
  EXPECT_EQ(Records(), (std::vector<std::string>{NameAndCity("J\x9ARGEN", "K\x99LN"),
                                                 NameAndCity("BOB", "VILLE"),
                                                 NameAndCity("CAF\x90_EUR", "\x90\x90")}));
  EXPECT_TRUE(Shown("{read as UTF-8, stray bytes as Windows-1252, cells parted by commas}"));
  EXPECT_TRUE(Shown("3 BYTES READ AS WINDOWS-1252 (FIRST: ROW 4)\r\n"));
}

// State names become codes, and a territory's ZIP code its zeros.
TEST_F(DelimitedFileTest, StateNamesGetTheirCode) {
  Convert("IN.CSV",
          "City,State,Zip\r\nSan Juan,Puerto Rico,907\r\nAlbany,new york,12207-1234\r\n"
          "Hag\xC3\xA5t\xC3\xB1"
          "a,Guam,96910\r\nParis,Ile-de-France,75001\r\n");
  EXPECT_EQ(Records(), (std::vector<std::string>{
                           "  ~ ~ ~ 00907 PR SAN_JUAN ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~",
                           "  ~ ~ ~ 12207-1234 NY ALBANY ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~",
                           "  ~ ~ ~ 96910 GU HAG\x8FT\xA5"
                           "A ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~",
                           "  ~ ~ ~ 75001 ILE-DE-FRANCE PARIS ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~"}));
  EXPECT_TRUE(
      Shown("1 POSTAL CODES GIVEN BACK THEIR LEADING ZERO\r\n3 STATE NAMES GIVEN THEIR CODE\r\n"));
}

TEST_F(DelimitedFileTest, EncodingsToStoredBytes) {
  // Zoë Straße Ølsen € “q” in each form, in capitals: Ë and Ø take their
  // ASCII spelling, ß becomes SS, € and the quotes take theirs too.
  const std::string utf8 =
      "Name,City\r\nZo\xC3\xAB Stra\xC3\x9F"
      "e \xC3\x98lsen \xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D\r\n";
  auto utf16 = [&](bool little) {
    std::u16string wide = u"Name,City\r\nZo\u00EB Stra\u00DFe \u00D8lsen \u20AC \u201Cq\u201D\r\n";
    std::string s = little ? "\xFF\xFE" : "\xFE\xFF";
    for (char16_t c : wide) {
      const char lo = static_cast<char>(c & 0xFF), hi = static_cast<char>(c >> 8);
      s += little ? std::string{lo, hi} : std::string{hi, lo};
    }
    return s;
  };
  // A UTF-32 mark begins like UTF-16 LE's: it is read as UTF-32.
  auto utf32 = [&](bool little) {
    std::u32string wide = U"Name,City\r\nZo\u00EB Stra\u00DFe \u00D8lsen \u20AC \u201Cq\u201D\r\n";
    std::string s = little ? std::string("\xFF\xFE\0\0", 4) : std::string("\0\0\xFE\xFF", 4);
    for (char32_t c : wide)
      for (int b = 0; b < 4; ++b) s += static_cast<char>(c >> (8 * (little ? b : 3 - b)));
    return s;
  };
  const std::string expected = "ZOE_STRASSE_OLSEN_EUR_\"Q\"";
  struct Case {
    const char* what;
    std::string bytes;
    uint32_t readSize;  // reads cut characters in two
  } cases[] = {
      {"UTF-8", utf8, 0},
      {"UTF-8 in short reads", utf8, 7},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + utf8, 0},
      {"UTF-16 LE", utf16(true), 0},
      {"UTF-16 LE in short reads", utf16(true), 5},
      {"UTF-16 BE", utf16(false), 0},
      {"UTF-32 LE", utf32(true), 0},
      {"UTF-32 BE in short reads", utf32(false), 3},
      {"Windows-1252",
       "Name,City\r\nZo\xEB Stra\xDF"
       "e \xD8lsen \x80 \x93q\x94\r\n",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform.LimitReads(c.readSize);
    Convert("IN.CSV", c.bytes);
    EXPECT_EQ(Records(), std::vector<std::string>{NameAndCity(expected, "~")});
    EXPECT_TRUE(Shown("0 CHARACTERS REPLACED BY ?"));
    RemoveOutput();
    platform.ClearStreamText();
  }
  platform.LimitReads(0);
}

TEST_F(DelimitedFileTest, CharactersBeyondTheCodePage) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string stored;
    int replaced;
  } cases[] = {
      // Marks dropped (and a decomposed é composed), ligatures spelt; the
      // note and the Cyrillic letter have no spelling, the typed ? is no
      // replacement; a note is never stored as its byte 13.
      {"spellings",
       "Name,City\r\n\xC5\x81\xC3\xB3\x64\xC5\xBA \xC8\x98 \xC5\x92 e\xCC\x81 \xE2\x99\xAA "
       "\xD0\x94 "
       "?\r\n",
       "LODZ_S_OE_\x90_?_D_?", 1},
      {"invalid UTF-8 after a mark",
       "\xEF\xBB\xBFName,City\r\nA\xFF"
       "B\xC3\r\n",
       "A?B?", 2},
      {"invalid UTF-8 without a mark is Windows-1252", "Name,City\r\nCaf\xE9 \x81\r\n", "CAF\x90",
       0},
      {"controls",
       std::string("Name,City\r\n\"A\0B\x1A"
                   "C\tD\x7F"
                   "E\"\r\n",
                   25),
       "A_B_C_D_E", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Convert("IN.CSV", c.bytes);
    EXPECT_EQ(Records(), std::vector<std::string>{NameAndCity(c.stored, "~")});
    EXPECT_TRUE(Shown(std::to_string(c.replaced) + " CHARACTERS REPLACED BY ?"));
    RemoveOutput();
    platform.ClearStreamText();
  }
}

TEST_F(DelimitedFileTest, QuotingAndDelimiters) {
  struct Case {
    const char* what;
    const char* name;
    std::string bytes;
    std::vector<std::string> records;
  } cases[] = {
      {"doubled quotes, a delimiter inside quotes",
       "IN.CSV",
       "Name,City\r\n\"A \"\"B\"\", C\",X\r\n",
       {NameAndCity("A_\"B\",_C", "X")}},
      {"line breaks inside quotes",
       "IN.CSV",
       "Name,City\r\n\"A\r\nB\nC\rD\",X\r\n",
       {NameAndCity("A_B_C_D", "X")}},
      {"LF and CR line ends, no last line end",
       "IN.CSV",
       "Name,City\nA,X\rB,Y",
       {NameAndCity("A", "X"), NameAndCity("B", "Y")}},
      {"sep= names the delimiter",
       "IN.CSV",
       "sep=;\r\nName;City\r\nA,B;X\r\n",
       {NameAndCity("A,B", "X")}},
      {"more semicolons than commas",
       "IN.CSV",
       "Name;City;\"a,b,c\"\r\nA,B;X\r\n",
       {NameAndCity("A,B", "X")}},
      {"as many commas as semicolons",
       "IN.CSV",
       "Name,City;\r\nA;B,X\r\n",
       {NameAndCity("A;B", "X")}},
      {"tabs in a .TSV, quotes as in CSV",
       "IN.TSV",
       "Name\tCity\r\n\"A\tB \"\"C\"\"\"\tX,Y\r\n",
       {NameAndCity("A_B_\"C\"", "X,Y")}},
      {"blank rows skipped, short and long rows",
       "IN.CSV",
       "Name,City\r\n , \r\n\r\n\"\",\"  \"\r\nA\r\nB,X,Y,Z\r\n,,Q\r\n",
       {NameAndCity("A", "~"), NameAndCity("B", "X")}},
      {"a value is cut to 255 characters",
       "IN.CSV",
       "City\r\n" + std::string(300, 'L') + "\r\n",
       {NameAndCity("~", std::string(255, 'L'))}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Convert(c.name, c.bytes);
    const std::vector<std::string> records = Records();
    if (c.records[0].size() > 253) {
      // Too long for one line: the split form, whose first line then gives
      // up the 26 characters over 253 of the 255 read.
      ASSERT_EQ(records.size(), 2u);
      EXPECT_EQ(records[0], "* ~ ~ ~ ~ ~ " + std::string(255 - 26, 'L') + " ~ ~ ~ ~ ~ ~");
    } else {
      EXPECT_EQ(records, c.records);
    }
    RemoveOutput();
    platform.ClearStreamText();
  }
}

// The address files are those of a list holding the same twenty values:
// split records and the switch to the next file included.
TEST_F(DelimitedFileTest, SameFilesAsTheListOfTheSameValues) {
  std::string csv = "Company,First,Middle,Last,Street,Suite,City,State,Zip,Date\r\n";
  std::string list;
  for (int r = 1; r <= 250; ++r) {
    const std::string n = std::to_string(r);
    std::vector<std::string> v(21);
    v[1] = "Firm " + n;
    v[9] = "first" + n;
    v[7] = r % 3 ? "" : "M";
    v[8] = "Last-" + n;
    // Record 7 is split, and its first line cut to 253 characters.
    v[2] = r == 7 ? std::string(230, 'S') : n + " Long  Road";
    v[3] = "";
    v[4] = "Springfield";
    v[5] = "IL";
    v[6] = "627" + std::string(2, static_cast<char>('0' + r % 10));
    v[14] = r % 2 ? "12/05/89" : "3/7/1991";
    csv += v[1] + "," + v[9] + "," + v[7] + "," + v[8] + "," + v[2] + "," + v[3] + "," + v[4] +
           "," + v[5] + "," + v[6] + "," + v[14] + "\r\n";
    for (int k = 1; k <= 20; ++k) list += v[k] + "\r\n";
  }
  platform.AddFile("C:\\LIST.TXT", list);
  platform.PushKeys(ConversionKeys("LIST.TXT", "OUT") + "Y");
  ConvertAsciiList(p);
  const std::string list1 = Out(1), list2 = Out(2);
  ASSERT_FALSE(list2.empty());
  RemoveOutput();
  platform.ClearStreamText();
  Convert("IN.CSV", csv, true);
  EXPECT_EQ(Out(1), list1);
  EXPECT_EQ(Out(2), list2);
  EXPECT_NE(Out(1).find("\r\n* "), std::string::npos);
  EXPECT_TRUE(Shown("PARCELTRON 1.1 - 1 VALUE(S) CUT TO FIT A LINE; NOTHING PRINTED CHANGED\r\n"));
  EXPECT_TRUE(
      Shown("250 RECORDS WRITTEN, FIRST FILE OUT\\1.ADR, LAST FILE OUT\\2.ADR\r\n"
            "0 CHARACTERS REPLACED BY ?, 0 POSTAL CODES GIVEN BACK THEIR LEADING ZERO\r\n"
            "Press any key to continue..."));
}

// Values too long for the lines of the address file are cut as a list's
// are, and the row that counts them comes before the closing notice.
TEST_F(DelimitedFileTest, LongValuesAreCutAsInAList) {
  const std::string a(255, 'A'), b(255, 'B'), c(255, 'C');
  platform.AddFile("C:\\LIST.TXT", a + "\r\n" + b + "\r\n" + c + "\r\n" + std::string(17, '\n'));
  platform.PushKeys(ConversionKeys("LIST.TXT", "OUT") + "Y");
  ConvertAsciiList(p);
  const std::string list = Out(1);
  RemoveOutput();
  platform.ClearStreamText();
  Convert("IN.CSV", "Company,Street,Suite\r\n" + a + "," + b + "," + c + "\r\n");
  EXPECT_EQ(Out(1), list);
  EXPECT_TRUE(Shown("VALUE(S) CUT TO FIT A LINE; NOTHING PRINTED CHANGED\r\n"));
  EXPECT_LT(platform.StreamText().find("CUT TO FIT"), platform.StreamText().find("RECORD WRITTEN"));
}

TEST_F(DelimitedFileTest, MappingScreenAndItsQuestion) {
  const std::string csv =
      "Company,Name,City,Zip,Phone,E-mail,Notes\r\nACME,Ann,Springfield,62701,1,2,3\r\n";
  Convert("IN.CSV", csv, false, "N");
  EXPECT_FALSE(platform.Exists("C:\\OUT\\1.ADR"));              // N leaves no file
  EXPECT_FALSE(Shown("Type in first two digits of the year"));  // no date column
  EXPECT_TRUE(
      Shown("Address place         Column of IN.CSV\r\n"
            "line 1, attention     1 \"Company\"\r\n"
            "line 2, first part    2 \"Name\"\r\n"
            "line 2, second part   (no column)\r\n"));
  EXPECT_TRUE(
      Shown("line 5, postal code   4 \"Zip\"\r\n"
            "the country           (no column)\r\n"
            "the date              (no column)\r\n\r\n"
            "Columns not used: 5 \"Phone\", 6 \"E-mail\", 7 \"Notes\"\r\n"
            "{read as UTF-8, cells parted by commas}\r\n\r\n"
            "Convert the rows with these columns (Y)es/(N)o/(C)hange?"));
  EXPECT_TRUE(Shown("Convert an ASCII list now"));  // back at the introduction

  // A row of names that fills the 79 columns keeps room for its comma.
  platform.ClearStreamText();
  Convert("IN.CSV", "City," + std::string(25, 'A') + "," + std::string(26, 'B') + ",Phone\r\nX\r\n",
          false, "N");
  EXPECT_TRUE(Shown("Columns not used: 2 \"" + std::string(25, 'A') + "\",\r\n3 \"" +
                    std::string(26, 'B') + "\", 4 \"Phone\"\r\n"));

  // Y: the conversion, and the postal code given back its zero.
  platform.ClearStreamText();
  Convert("IN.CSV", "Name,City,State,Zip\r\nA,X,me ,4101\r\nB,X,ON,4101\r\n");
  EXPECT_EQ(Records(), (std::vector<std::string>{"  ~ ~ ~ 04101 ME X ~ ~ ~ ~ ~ A ~ ~ ~ ~ ~ ~ ~",
                                                 "  ~ ~ ~ 4101 ON X ~ ~ ~ ~ ~ B ~ ~ ~ ~ ~ ~ ~"}));
  EXPECT_TRUE(Shown(", 1 POSTAL CODES GIVEN BACK THEIR LEADING ZERO"));
}

TEST_F(DelimitedFileTest, PostalCodesThatGetTheirZero) {
  struct Case {
    const char *zip, *state, *stored;
  } cases[] = {{"4101", "ME", "04101"},
               {" 4101 ", " me", "04101"},
               {"4101", "ON", "4101"},
               {"41012", "ME", "41012"},
               {"410A", "ME", "410A"},
               {"4101", "", "4101"},
               {"101", "MA", "00101"},
               {"907", "PR", "00907"},
               {"907", "GU", "00907"},
               {"4101-1234", "ME", "04101-1234"},
               {"4101-12", "ME", "4101-12"},
               {"12", "MA", "12"},
               {"907", "", "907"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zip) + "/" + c.state);
    Text zip(c.zip);
    EXPECT_EQ(RestorePostalZero(zip, Text(c.state)), std::string(c.stored) != c.zip);
    EXPECT_EQ(zip, c.stored);
  }
}

TEST_F(DelimitedFileTest, HeaderThatMapsNoAddressPlaceIsRefused) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string shown;
    bool columns = true;  // the change screen comes after the refusal
  } cases[] = {
      {"no address place", "Phone,E-mail,Date\r\n1,2,3\r\n",
       "NO COLUMN NAMES A STREET OR A CITY IN THE FILE NAMED \r\nIN.CSV\r\n"
       "COLUMNS FOUND: 1 \"PHONE\", 2 \"E-MAIL\", 3 \"DATE\"\r\n"
       "A STREET OR A CITY IS A COLUMN NAMED ADDRESS, ADDRESS1, "},
      // Names only: refused like a header that maps nothing.
      {"names only", "Company,Name,Given Name,Family Name,ZIP\r\nA,B,C,D,E\r\n",
       "COLUMNS FOUND: 1 \"COMPANY\", 2 \"NAME\", 3 \"GIVEN NAME\", 4 \"FAMILY NAME\", 5 "
       "\"ZIP\"\r\n"},
      {"the group prefixes are listed", "Phone\r\n1\r\n", "ALSO AFTER ONE OF ADDRESS1, ADDRESS2, "},
      {"and the group words after the place", "Phone\r\n1\r\n",
       "\r\nPOSTAL, WEITERE, OR BEFORE ONE OF GESCHAFTLICH, PRIVAT, BUREAU, DOMICILE, AUTRE\r\n"},
      {"an empty file", "", "IN.CSV\r\nNO COLUMNS FOUND\r\nA STREET OR A CITY IS", false},
      {"a list of 20 lines", ListOf(20), "COLUMNS FOUND: 1 \"R1V1\"\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    platform.ClearStreamText();
    if (platform.Exists("C:\\IN.CSV")) platform.RemoveFile("C:\\IN.CSV");
    platform.AddFile("C:\\IN.CSV", c.bytes);
    platform.PushKeys("YIN.CSV\r\rOUT\r\r");
    PushLateKeys(c.columns ? RefusedTwiceKeys() : " N");
    ConvertAsciiList(p);
    EXPECT_TRUE(Shown(c.shown));
    EXPECT_FALSE(Shown("Total conversion time"));
    EXPECT_FALSE(platform.Exists("C:\\OUT\\1.ADR"));
    EXPECT_EQ(platform.PendingKeys(), 0u);
  }
}

TEST_F(DelimitedFileTest, BadInputEndsInAReportOrASoundResult) {
  // A quote that never closes: the cell stops growing at its limit.
  std::string open = "Name,City\r\nA\r\n\"" + std::string(3 << 20, 'x');
  Convert("IN.CSV", open, false, "Y", " N");
  EXPECT_TRUE(
      Shown("A CELL OF MORE THAN 1048576 BYTES (A QUOTE NOT CLOSED?) IN THE FILE NAMED "
            "\r\nIN.CSV\r\n"));
  EXPECT_EQ(Records(), std::vector<std::string>{NameAndCity("A", "~")});  // what was written stays
  RemoveOutput();

  // Rows of 10,000 cells: the mapped ones are taken, the count of the rest shown.
  std::string wide = "City";
  for (int c = 1; c < 10000; ++c) wide += ",C" + std::to_string(c);
  wide += "\r\nA";
  for (int c = 1; c < 10000; ++c) wide += ",x";
  Convert("IN.CSV", wide + "\r\n" + wide.substr(wide.find("\r\nA") + 2) + "\r\n");
  EXPECT_EQ(Records(), (std::vector<std::string>{NameAndCity("~", "A"), NameAndCity("~", "A")}));
  // The unused names fill six rows of the screen, then their count.
  const std::string& s = platform.StreamText();
  const size_t from = s.find("Columns not used: "), to = s.find("{read as", from);
  ASSERT_NE(to, std::string::npos);
  std::vector<std::string> rows;
  for (size_t at = from, end; (end = s.find("\r\n", at)) < to; at = end + 2)
    rows.push_back(s.substr(at, end - at));
  ASSERT_EQ(rows.size(), 6u);
  for (const std::string& row : rows) {
    EXPECT_LE(row.size(), 79u);
    EXPECT_GE(row.size(), 70u);
  }
  EXPECT_NE(rows.back().find("\" and 9"), std::string::npos);
  EXPECT_EQ(rows.back().substr(rows.back().size() - 5), " more");
  RemoveOutput();

  // A header only, blank rows below it: no file of a blank line is left.
  platform.ClearStreamText();
  Convert("IN.CSV", "Name,City\r\n,\r\n");
  EXPECT_FALSE(platform.Exists("C:\\OUT\\1.ADR"));
  EXPECT_TRUE(Shown("NO DATA ROW BELOW THE HEADER ROW: NO RECORD WRITTEN\r\n0 CHARACTERS"));

  // Binary data: whatever it maps to, the run comes to an end.
  std::string binary;
  uint32_t seed = 12345;
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 1103515245 + 12345;
    binary += static_cast<char>(seed >> 24);
  }
  platform.AddFile("C:\\BIN.CSV", binary);
  platform.PushKeys("YBIN.CSV\r\rOUT\r\r");
  PushLateKeys(RefusedTwiceKeys());
  ConvertAsciiList(p);
  EXPECT_EQ(platform.FileContents("C:\\BIN.CSV"), binary);
  EXPECT_TRUE(Shown("NO COLUMN NAMES A STREET OR A CITY"));

  // A failing read is reported as for any file.
  platform.ClearStreamText();
  platform.FailRead(2, kReadFault);
  platform.PushKeys("YIN.CSV\r\rOUT\r\r");
  PushLateKeys(" N");
  ConvertAsciiList(p);
  EXPECT_TRUE(Shown("IN.CSV"));
  EXPECT_FALSE(Shown("Total conversion time"));
  EXPECT_FALSE(platform.Exists("C:\\OUT\\1.ADR"));
}

// A quote left open at the end takes every later line into one cell: the
// record of its row is not written, and the notice and standard error name
// the line it opened on and the lines it took (across many input blocks).
TEST_F(DelimitedFileTest, AQuoteLeftOpenIsReportedAndMakesNoRecord) {
  std::string rows;
  for (int r = 0; r < 10000; ++r) rows += "Row" + std::to_string(r) + ",Street,Town,CA,90210\r\n";
  Convert("IN.CSV",
          "Name,Street,City,State,Zip\r\nBob,2 Oak,Ville,CA,90210\r\n"
          "Ann,\"1 Elm,Town,TX,12345\r\n" +
              rows);
  EXPECT_EQ(Records().size(), 1u);
  EXPECT_TRUE(
      Shown("1 RECORD WRITTEN, FIRST FILE OUT\\1.ADR, LAST FILE OUT\\1.ADR\r\n"
            "A QUOTE OPENED ON LINE 3 IS NOT CLOSED: THE 10001 LINES FROM THERE TO THE END "
            "\r\nMADE NO RECORD\r\n0 CHARACTERS"));
  EXPECT_EQ(platform.ErrorLines(),
            "parceltron: IN.CSV: a quote opened on line 3 is not closed: the 10001 lines from "
            "there to the end made no record\n");
}

// The cell limit is what the message says: a cell of 1,048,576 bytes is
// read, one byte more is refused, also as the file's last cell.
TEST_F(DelimitedFileTest, ACellOfTheLimitIsReadAndOneMoreIsRefused) {
  const std::string limit(kLongestCell, 'x');
  Convert("IN.CSV", "Name,City\r\n\"" + limit + "\"\r\nB\r\n");
  EXPECT_TRUE(Shown("2 RECORDS WRITTEN"));
  RemoveOutput();
  for (const std::string& last : {"\"" + limit + "x\"\r\nB\r\n", limit + "x"}) {
    platform.ClearStreamText();
    Convert("IN.CSV", "Name,City\r\nA\r\n" + last, false, "Y", " N");
    EXPECT_TRUE(Shown("A CELL OF MORE THAN 1048576 BYTES")) << last.size();
    RemoveOutput();
  }
}

// Every row of the closing notice fits the screen's 79 columns, broken
// after a space, a path too long for a row at column 79.
TEST_F(DelimitedFileTest, TheClosingNoticeBreaksRowsAtSpaces) {
  for (const std::string& dir :
       {std::string("A_DIRECTORY_NAME_LONG_ENOUGH"), std::string(75, 'D')}) {
    platform.AddDirectory("C:\\" + dir);
    platform.ClearStreamText();
    platform.AddFile("C:\\IN.CSV", "Name,City\r\nAnn\r\n");
    platform.PushKeys("YIN.CSV\r\r" + dir + "\r\rCY");
    PushLateKeys(" ");
    ConvertAsciiList(p);
    platform.RemoveFile("C:\\IN.CSV");
    const std::string& s = platform.StreamText();
    const size_t from = s.find("PARCELTRON 1.1 - 1 RECORD"), to = s.find("0 CHARACTERS", from);
    ASSERT_NE(to, std::string::npos) << s;
    std::string joined;
    for (size_t at = from, end; (end = s.find("\r\n", at)) < to; at = end + 2) {
      const std::string row = s.substr(at, end - at);
      EXPECT_LE(row.size(), 79u) << row;
      const bool last = end + 2 == to;
      const bool word = row.size() == 79 && row.find(' ') == std::string::npos;
      EXPECT_TRUE(last || row.back() == ' ' || word) << row;
      joined += row;
    }
    const std::string file = dir + "\\1.ADR";
    EXPECT_EQ(joined,
              "PARCELTRON 1.1 - 1 RECORD WRITTEN, FIRST FILE " + file + ", LAST FILE " + file);
  }
}

TEST_F(DelimitedFileTest, KeyTypedDuringTheConversionStopsIt) {
  std::string csv = "Name,City\r\n";
  for (int r = 0; r < 5000; ++r) csv += "N" + std::to_string(r) + "\r\n";
  platform.AddFile("C:\\IN.CSV", csv);
  platform.PushKeys("YIN.CSV\r\rOUT\r\rCY");
  platform.PushKey(' ', 300);
  PushLateKeys(" N");
  ConvertAsciiList(p);
  EXPECT_TRUE(Shown(" please wait...User interrupt! Press any key to continue..."));
  const size_t written = Records().size();
  EXPECT_GT(written, 0u);
  EXPECT_LT(written, 1000u);
  EXPECT_EQ(platform.PendingKeys(), 0u);
}

TEST(DelimitedFileNameTest, OnlyCsvAndTsvNamesAreDelimited) {
  struct Case {
    const char* name;
    bool delimited, tabs;
  } cases[] = {{"A.CSV", true, false}, {"C:\\X\\b.csv", true, false},
               {"T.Tsv", true, true},  {"LIST.TXT", false, false},
               {"CSV", false, false},  {"A.CSV.TXT", false, false}};
  for (const Case& c : cases) {
    bool tabs = !c.tabs;
    EXPECT_EQ(IsDelimitedFileName(Text(c.name), tabs), c.delimited) << c.name;
    if (c.delimited) {
      EXPECT_EQ(tabs, c.tabs) << c.name;
    }
  }
}

}  // namespace
}  // namespace pt

namespace pt {
namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(PT_SOURCE_DIR) + "/tests/fixtures/csv/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The forms spreadsheets save (see the script beside them) all give the
// same address file.
TEST_F(DelimitedFileTest, SpreadsheetFormsGiveTheSameFile) {
  const std::string expected =
      "\r\n"
      "  ~ ~ ~ 04101 ME PORTLAND SUITE_4 12_ELM_STREET M\x9ALLER_&_S\x99HNE NU\xA5"
      "EZ ~ JOS\x90 ~ "
      "~ ~ ~ 5-DEC-1989 ~ ~\r\n"
      "  ~ ~ ~ 62701 IL SPRINGFIELD ~ \"THE_MILL\"_MILL_LANE_3 ~ O'NEIL ~ ANNE-MARIE ~ ~ ~ ~ "
      "7-MAR-1991 ~ ~\r\n"
      "  ~ ~ ~ 50667 ~ K\x99LN ~ HAUPTSTRASSE_5 OEUVRE_STRASSE_GMBH KRAFT ~ ZOE ~ ~ ~ ~ ~ ~ "
      "~\r\n";
  for (const char* name :
       {"EXCEL.CSV", "EXCELUTF8.CSV", "EUROPE.CSV", "UNICODE.TSV", "SHEETS.CSV"}) {
    SCOPED_TRACE(name);
    const std::string bytes = Fixture(name);
    ASSERT_FALSE(bytes.empty());
    Convert(name, bytes, true);
    EXPECT_EQ(Out(1), expected);
    EXPECT_TRUE(
        Shown("3 RECORDS WRITTEN, FIRST FILE OUT\\1.ADR, LAST FILE OUT\\1.ADR\r\n"
              "0 CHARACTERS REPLACED BY ?, 1 POSTAL CODES GIVEN BACK THEIR LEADING ZERO"));
    RemoveOutput();
    platform.ClearStreamText();
  }
}

}  // namespace
}  // namespace pt

namespace pt {
namespace {

// Address books' own exports (see the script beside them): each contact's
// address comes from the group that holds one, names and places in capitals.
TEST_F(DelimitedFileTest, AddressBookExportsGiveTheirAddresses) {
  struct Case {
    const char* name;
    std::vector<std::string> records;
    const char* notice;
  } cases[] = {
      {"GOOGLE.CSV",
       {"  ~ ~ ~ 04101 ME PORTLAND SUITE_4 12_ELM_STREET M\x9ALLER_&_S\x99HNE M\x9ALLER ~ "
        "J\x9ARGEN ~ ~ ~ ~ ~ ~ ~",
        "  ~ ~ ~ 00907 PR SAN_JUAN ~ 1_CALLE_LUNA ~ PAPADOPOULOU ~ SOPHIA ~ ~ ~ ~ ~ ~ ~"},
       "1 STATE NAMES GIVEN THEIR CODE"},
      {"OUTLOOK.CSV",
       {"  ~ ~ ~ 73301 TX AUSTIN DEPT._4 PO_BOX_9 ACME_TOOLS NU\xA5"
        "EZ ~ JOS\x90 ~ ~ ~ ~ ~ ~ ~",
        "  ~ ~ ~ 62701 IL SPRINGFIELD ~ 3_MILL_LANE ~ O'NEIL ~ ANNE-MARIE ~ ~ ~ ~ ~ ~ ~"},
       "{read as Windows-1252, cells parted by commas}"},
      {"THUNDERBIRD.CSV",
       {"  ~ ~ ~ 02108 MA BOSTON ~ 9_OAK_ROAD OEUVRE_GMBH KRAFT ~ ZOE ~ ~ ~ ~ ~ ~ ~",
        "  ~ ~ ~ 97301 OR SALEM APT_2 5_BIRCH_STREET ~ PETROV ~ IVAN ~ ~ ~ ~ ~ ~ ~"},
       "1 POSTAL CODES GIVEN BACK THEIR LEADING ZERO"},
      {"GERMAN.CSV",
       {"  ~ ~ ~ ~ ~ GERMANY 70173_STUTTGART HAUPTSTRASSE_5 B\x8E"
        "CKEREI_GROSS WEISS ~ J\x9ARGEN ~ ~ ~ ~ ~ ~ DEUTSCHLAND",
        "  ~ ~ ~ 4101 ~ PORTLAND ~ 12_ELM_STREET ~ LEE ~ ANN ~ ~ ~ ~ ~ ~ ~"},
       "1 RECORDS OUTSIDE THE US IN THEIR COUNTRY'S ORDER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = Fixture(c.name);
    ASSERT_FALSE(bytes.empty());
    Convert(c.name, bytes);
    EXPECT_EQ(Records(), c.records);
    EXPECT_TRUE(Shown("2 RECORDS WRITTEN"));
    EXPECT_TRUE(Shown(c.notice));
    RemoveOutput();
    platform.ClearStreamText();
  }
}

}  // namespace
}  // namespace pt

namespace pt {
namespace {

TEST(SelectionMarkerTest, ValuesToMarkers) {
  struct Case {
    const char *selection, *disk;
    char marker;
    bool known;
  } cases[] = {
      {"YES", "", '*', true},       {" y ", "", '*', true},    {"X", "", '*', true},
      {"1", "", '*', true},         {"TRUE", "", '*', true},   {"-", "", '-', true},
      {"+", "3.5", '~', true},      {"|", "", '|', true},      {"~", "", '~', true},
      {"*", "", '*', true},         {"NO", "3.5", ' ', true},  {"", "", ' ', true},
      {"0", "", ' ', true},         {"FALSE", "", ' ', true},  {"N", "", ' ', true},
      {"MAYBE", "3.5", ' ', false}, {"2", "", ' ', false},     {"Y", "720K", '~', true},
      {"Y", "1.44M", '~', true},    {"Y", "3\xAB", '~', true}, {"Y", "5.25", '|', true},
      {"Y", "5\xAC", '|', true},    {"Y", "360K", '|', true},  {"Y", "1.2M", '|', true},
      {"Y", "CD", '*', true},
  };
  for (const Case& c : cases) {
    bool known = !c.known;
    EXPECT_EQ(SelectionMarker(c.selection, c.disk, known), static_cast<Byte>(c.marker))
        << c.selection << "/" << c.disk;
    EXPECT_EQ(known, c.known) << c.selection;
  }
}

// A selection column sets column 1 of every record, a split one's too.
TEST_F(DelimitedFileTest, ASelectionColumnSetsTheMarkers) {
  Convert("IN.CSV",
          "Name,City,Mail,Media\r\nAnn,X,yes,3.5\"\r\nBob,X,Yes,5\xC2\xBC\r\nCy,X,no,3.5\r\n"
          "Di,X,perhaps,\r\nEd," +
              std::string(240, 'C') + ",,\r\nFy," + std::string(240, 'C') + ",+,\r\n");
  const std::vector<std::string> records = Records();
  ASSERT_EQ(records.size(), 8u);
  EXPECT_EQ(records[0], "* ~ ~ ~ ~ ~ X ~ ~ ~ ~ ~ ANN ~ ~ ~ ~ ~ ~ ~");  // 3.5" is no size
  EXPECT_EQ(records[1][0], '|');
  EXPECT_EQ(records[2][0], ' ');
  EXPECT_EQ(records[3][0], ' ');
  EXPECT_EQ(records[4][0], ' ');  // a split record not selected
  EXPECT_EQ(records[6][0], '+');
  EXPECT_TRUE(Shown("selection marker      3 \"Mail\", disk size 4 \"Media\"\r\n"));
  EXPECT_TRUE(Shown("1 SELECTION VALUES NOT KNOWN, NOT SELECTED (FIRST: ROW 5)\r\n"));
}

}  // namespace
}  // namespace pt

namespace pt {
namespace {

constexpr char kEsc = '\x1b', kCtrlU = '\x15';

// C walks the places, each on the question's row with its column: a number
// changes it, 0 takes it away, Enter alone keeps it, a number past the last
// column is refused with a beep and the place asked again; Esc and ^U pass.
TEST_F(DelimitedFileTest, TheChangeScreenTakesColumnNumbers) {
  platform.SetSettingsFolder("C:\\CFG");
  const std::string csv =
      "Company,Name,Street,City,Zip,Phone,Town\r\nACME,Ann,1 Elm,Salem,97301,555,Keizer\r\n";
  Convert("IN.CSV", csv, false,
          "C" +
              WalkKeys({{1, "0\r"},
                        {3, "6\r"},
                        {4, std::string("9\r") + kEsc + kCtrlU + "6\b7\r"},
                        {6, "\r"}}) +
              "Y");
  EXPECT_EQ(platform.BeepCount(), 1);
  // The rows of the walk, and the advice above them.
  EXPECT_TRUE(Shown("{the number of a column, 1 to 7 (0: none); enter alone keeps the one shown}"));
  EXPECT_TRUE(Shown("\rline 1, attention     1 \"Company\"  Column [cr]|n? 0"));
  EXPECT_TRUE(Shown("\rline 4                (no column)  Column [cr]|n? 6"));
  EXPECT_TRUE(Shown("\rline 5, place         4 \"City\"  Column [cr]|n? 9\r"));
  EXPECT_TRUE(Shown("\rline 5, place         4 \"City\"  Column [cr]|n? 6\b \b7"));
  // The screen again, with the columns chosen.
  EXPECT_TRUE(
      Shown("line 1, attention     (no column)\r\n"
            "line 2, first part    2 \"Name\"\r\n"));
  EXPECT_TRUE(
      Shown("line 4                6 \"Phone\"\r\n"
            "line 5, place         7 \"Town\"\r\n"));
  EXPECT_TRUE(Shown("Columns not used: 1 \"Company\", 4 \"City\"\r\n"));
  EXPECT_EQ(Records(),
            std::vector<std::string>{"  ~ ~ ~ 97301 ~ KEIZER 555 1_ELM ~ ~ ~ ANN ~ ~ ~ ~ ~ ~ ~"});
  // Kept for the header, in the settings folder.
  EXPECT_EQ(platform.FileContents("C:\\CFG\\MAPPINGS"),
            "Company\tName\tStreet\tCity\tZip\tPhone\tTown = 2:9 3:2 5:6 6:3 7:4\n");
  EXPECT_EQ(platform.ErrorLines(), "");
}

// Line 4 of the walk shows the PO box that joins it, and a number typed
// there replaces it as well.
TEST_F(DelimitedFileTest, TheWalkShowsAndReplacesLineFoursPoBox) {
  const std::string csv = "Name,Street,City,PO Box,Suite\r\nAnn,1 Elm,Salem,9,Apt 2\r\n";
  Convert("IN.CSV", csv, false, "C" + WalkKeys() + "Y");
  EXPECT_TRUE(Shown("\rline 4                5 \"Suite\", 4 \"PO Box\"  Column [cr]|n? "));
  EXPECT_EQ(Records(), std::vector<std::string>{
                           "  ~ ~ ~ ~ ~ SALEM APT_2,_PO_BOX_9 1_ELM ~ ~ ~ ANN ~ ~ ~ ~ ~ ~ ~"});
  RemoveOutput();
  Convert("IN.CSV", csv, false, "C" + WalkKeys({{3, "5\r"}}) + "Y");
  EXPECT_TRUE(Shown("line 4                5 \"Suite\"\r\n"));
  EXPECT_TRUE(Shown("Columns not used: 4 \"PO Box\"\r\n"));
  EXPECT_EQ(Records(),
            std::vector<std::string>{"  ~ ~ ~ ~ ~ SALEM APT_2 1_ELM ~ ~ ~ ANN ~ ~ ~ ~ ~ ~ ~"});
}

// A changed mapping is offered the next time the same header comes, shown
// as the mapping (and taken by a scripted run); one that no longer fits
// the header, or another header, gets the mapping by the names.
TEST_F(DelimitedFileTest, AChangedMappingIsOfferedForItsHeader) {
  platform.SetSettingsFolder("C:\\CFG");
  const std::string header = "Name,Where,Street,Town\r\n", row = "Ann,Salem,1 Elm,Keizer\r\n";
  Convert("IN.CSV", header + row, false, "C" + WalkKeys({{4, "2\r"}}) + "Y");
  const std::vector<std::string> chosen{"  ~ ~ ~ ~ ~ SALEM ~ 1_ELM ~ ~ ~ ANN ~ ~ ~ ~ ~ ~ ~"};
  EXPECT_EQ(Records(), chosen);
  RemoveOutput();

  platform.ClearStreamText();
  Convert("IN.CSV", header + row);
  EXPECT_EQ(Records(), chosen);
  EXPECT_TRUE(
      Shown("line 5, place         2 \"Where\"\r\n"
            "line 5, state code    (no column)\r\n"));
  EXPECT_TRUE(
      Shown("{the columns chosen for this header before}\r\n"
            "Convert the rows with these columns (Y)es/(N)o/(C)hange?"));
  RemoveOutput();

  OptionRun run;
  run.scripted = true;
  run.input = Text("IN.CSV");
  run.directory = Text("OUT");
  p.optionRun = &run;
  ConvertAsciiList(p);
  p.optionRun = nullptr;
  EXPECT_TRUE(run.done);
  EXPECT_EQ(Records(), chosen);
  RemoveOutput();

  const std::vector<std::string> byNames{"  ~ ~ ~ ~ ~ KEIZER ~ 1_ELM ~ ~ ~ ANN ~ ~ ~ ~ ~ ~ ~"};
  const struct {
    const char* what;
    std::string mappings, header;
  } cases[] = {
      {"another header", "", "Name,Where,Street,Town,Phone\r\n"},
      {"a column past the header's end", "Name\tWhere\tStreet\tTown = 1:9 5:4\n", header},
      {"a group the header has not", "Name\tWhere\tStreet\tTown = 1:9 3:2/1 4:4\n", header},
      {"a value no place has", "Name\tWhere\tStreet\tTown = 1:9 2:30 3:2\n", header},
      {"no street and no city", "Name\tWhere\tStreet\tTown = 1:9\n", header},
      {"not a mapping", "Name\tWhere\tStreet\tTown = 1:9 where:4\n", header},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.mappings.empty()) platform.AddFile("C:\\CFG\\MAPPINGS", c.mappings);
    platform.ClearStreamText();
    Convert("IN.CSV", c.header + row);
    EXPECT_EQ(Records(), byNames);
    EXPECT_FALSE(Shown("{the columns chosen for this header before}"));
    RemoveOutput();
  }
}

// A header that names no street and no city: after the refusal the change
// screen, whose columns convert the file and are kept; left as it was,
// refused again and the option starts over.
TEST_F(DelimitedFileTest, ARefusedHeaderGoesThroughTheChangeScreen) {
  platform.SetSettingsFolder("C:\\CFG");
  const std::string csv = "Phone,Where,Who\r\n555,Salem,Ann\r\n";
  platform.AddFile("C:\\IN.CSV", csv);
  platform.PushKeys("YIN.CSV\r\rOUT\r\r");
  PushLateKeys(RefusedTwiceKeys());
  ConvertAsciiList(p);
  EXPECT_EQ(platform.PendingKeys(), 0u);
  const std::string& s = platform.StreamText();
  const size_t first = s.find("NO COLUMN NAMES A STREET OR A CITY");
  const size_t walk = s.find("line 5, place         (no column)  Column [cr]|n? ", first);
  ASSERT_NE(walk, std::string::npos);
  EXPECT_NE(s.find("NO COLUMN NAMES A STREET OR A CITY", walk), std::string::npos);
  EXPECT_FALSE(platform.Exists("C:\\OUT\\1.ADR"));
  EXPECT_FALSE(platform.Exists("C:\\CFG\\MAPPINGS"));
  EXPECT_EQ(platform.ErrorLines(),
            "parceltron: IN.CSV: no column names a street or a city (code 2)\n");

  // Named on the change screen: the estimate, the screen again, the rows.
  platform.PushKeys("YIN.CSV\r\rOUT\r\r");
  PushLateKeys(" " + WalkKeys({{9, "3\r"}, {4, "2\r"}}) + "CY ");
  ConvertAsciiList(p);
  EXPECT_EQ(platform.PendingKeys(), 0u);
  EXPECT_EQ(Records(), std::vector<std::string>{NameAndCity("ANN", "SALEM")});
  EXPECT_TRUE(Shown("line 5, place         2 \"Where\"\r\n"));
  EXPECT_EQ(platform.FileContents("C:\\CFG\\MAPPINGS"), "Phone\tWhere\tWho = 2:4 3:9\n");
  RemoveOutput();
  // And the next time no refusal.
  platform.ClearStreamText();
  Convert("IN.CSV", csv);
  EXPECT_EQ(Records(), std::vector<std::string>{NameAndCity("ANN", "SALEM")});
  EXPECT_FALSE(Shown("NO COLUMN NAMES"));
  RemoveOutput();

  // A city taken away on the change screen is refused the same way, and
  // nothing is remembered.
  platform.ClearStreamText();
  Convert("IN.CSV", csv, false, "C" + WalkKeys({{4, "0\r"}}), " N");
  EXPECT_TRUE(Shown("NO COLUMN NAMES A STREET OR A CITY"));
  EXPECT_FALSE(platform.Exists("C:\\OUT\\1.ADR"));
  EXPECT_EQ(platform.FileContents("C:\\CFG\\MAPPINGS"), "Phone\tWhere\tWho = 2:4 3:9\n");
}

// The key of a header in the remembered file: the cells decoded and parted
// by tabs, with what the file's lines cannot hold as escapes.
TEST(MappingKeyTest, HeaderCellsToKeys) {
  const struct {
    std::vector<std::string> cells;
    const char* key;
  } cases[] = {
      {{"Name", "City"}, "Name\tCity"},
      {{"Stra\xC3\x9F"
        "e",
        "Caf\xE9"},
       "Stra\xC3\x9F"
       "e\tCaf\xC3\xA9"},  // a stray byte as Windows-1252
      {{"A#1", "x=y", "back\\slash"}, "A\\x231\tx\\x3dy\tback\\\\slash"},
      {{"tab\there", "line\r\nend"}, "tab\\x09here\tline\\x0d\\x0aend"},
      {{"", "Name", ""}, "\\tName\\t"},
      {{" Name", "City "}, "\\x20Name\tCity\\x20"},
  };
  for (const auto& c : cases) {
    std::string header;
    for (size_t i = 0; i < c.cells.size(); ++i) {
      if (i > 0) header += '\t';
      AppendMappingKeyCell(header, c.cells[i]);
    }
    EXPECT_EQ(MappingKey(header), c.key);
  }
}

}  // namespace
}  // namespace pt

namespace pt {
namespace {

// A country column chosen on the change screen lays the records out for
// their countries as a column named Country does.
TEST_F(DelimitedFileTest, ACountryChosenOnTheChangeScreenLaysOutTheRecords) {
  const std::string rows = "Ann,Hauptstr. 5,Stuttgart,70173,Germany\r\nBob,1 Elm,Salem,97301,\r\n";
  Convert("IN.CSV", "Name,Street,City,Zip,Country\r\n" + rows);
  const std::vector<std::string> byName = Records();
  ASSERT_EQ(byName.size(), 2u);
  EXPECT_NE(byName[0].find("GERMANY"), std::string::npos) << byName[0];
  RemoveOutput();
  Convert("IN.CSV", "Name,Street,City,Zip,Where\r\n" + rows, false,
          "C" + WalkKeys({{kCountryValue, "5\r"}}) + "Y");
  EXPECT_EQ(Records(), byName);
}

}  // namespace
}  // namespace pt

namespace pt {
namespace {

// A country column lays out the rows abroad, for the user's own country of
// the settings file; one that names no country is refused before any file
// is made, the value as written.
TEST_F(DelimitedFileTest, ACountryColumnLaysOutTheRowsAbroad) {
  platform.SetSettingsFolder("C:\\CFG");
  platform.AddFile("C:\\CFG\\SETTINGS", "home-country = Deutschland\n");
  const std::string csv =
      "Name,Street,City,Zip,Country\r\nJ\xC3\xBCrgen,Hauptstr. 5,Stuttgart,70173,\r\n"
      "Ann,24 Sussex Dr,Ottawa,K1A 0B6,CA\r\n";
  Convert("IN.CSV", csv);
  EXPECT_EQ(Records(),
            (std::vector<std::string>{
                "  ~ ~ ~ ~ ~ 70173_STUTTGART HAUPTSTR._5 J\x9ARGEN ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~",
                "  ~ ~ ~ ~ ~ CANADA OTTAWA_K1A_0B6 24_SUSSEX_DR ~ ~ ~ ANN ~ ~ ~ ~ ~ ~ "
                "CA"}));
  EXPECT_TRUE(Shown("2 RECORDS OUTSIDE THE US IN THEIR COUNTRY'S ORDER\r\n"));
  RemoveOutput();

  platform.RemoveFile("C:\\CFG\\SETTINGS");
  platform.AddFile("C:\\CFG\\SETTINGS", "home-country = Utopia\n");
  platform.ClearStreamText();
  platform.PushKeys("YIN.CSV\r\rOUT\r\r N");
  ConvertAsciiList(p);
  EXPECT_EQ(platform.PendingKeys(), 0u);
  EXPECT_TRUE(
      Shown("PARCELTRON 1.1 - THE SETTING HOME-COUNTRY \"Utopia\" CANNOT BE USED:\r\n"
            "IS NOT A COUNTRY'S CODE OR ENGLISH NAME, SUCH AS DE, DEU OR GERMANY\r\n"
            "{C:\\CFG\\settings}\r\n"))
      << platform.StreamText();
  EXPECT_FALSE(platform.Exists("C:\\OUT\\1.ADR"));
}

}  // namespace
}  // namespace pt
