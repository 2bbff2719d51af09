#include "convert/vcard_file.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "convert/vcard_reader.h"
#include "convert_fixture.h"

namespace pt {
namespace {

// The values a card gives, as "n=value" words for the values not empty,
// "no address" when none has a street or a city.
std::string ValuesOf(const Vcard& card) {
  std::array<std::string, 20> values;
  std::string words = VcardRecordValues(card, values) ? "" : "no address";
  for (size_t i = 0; i < values.size(); ++i)
    if (!values[i].empty())
      words += (words.empty() ? "" : " | ") + std::to_string(i + 1) + "=" + values[i];
  return words;
}

struct CardCase {
  const char* what;
  std::string text;
  std::string values;
};

TEST(VcardReaderTest, CardsToValues) {
  const std::vector<CardCase> cases = {
      {"2.1 quoted-printable with a charset, a soft break, a line break in the street",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J="
       "\r\n"
       "=FCrgen\r\nADR;HOME;PREF;CHARSET=Windows-1252;QUOTED-PRINTABLE:;;K=F6nigstra=DFe "
       "10=0D=0A=\r\n"
       "Hinterhaus;Stuttgart;;70173;Deutschland\r\n"
       "LABEL;QUOTED-PRINTABLE:Postfach 1=0D=0A=\r\nADR;WORK:;;Postfach 1;Ulm\r\nEND:VCARD\r\n",
       "2=Königstraße 10 | 3=Hinterhaus | 4=Stuttgart | 6=70173 | 8=Müller | 9=Jürgen | "
       "20=Deutschland"},
      {"2.1 quoted-printable without a charset: UTF-8, the other bytes Windows-1252; 2.1 "
       "commas are text",
       "BEGIN:VCARD\nVERSION:2.1\nN;ENCODING=QUOTED-PRINTABLE:N=C3=BA=F1ez;Jos=E9\n"
       "ADR:;;12 Elm Street, Rear;Portland;ME;04101\nEND:VCARD\n",
       "2=12 Elm Street, Rear | 4=Portland | 5=ME | 6=04101 | 8=Núñez | 9=José"},
      {"3.0 folded lines, escapes, street lines and the extended address and PO box on line 4",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:O'Neil;Anne\\, Marie;B.,C.;;\r\nORG:Acme\\; Tools;Sales\r\n"
       "ADR;TYPE=HOME:Box 9;Suite 4;12 Elm Str\r\n eet\\nBack door,Gate "
       "2;Portl\r\n\tand;ME;04101;\r\n"
       "END:VCARD\r\n",
       "1=Acme; Tools | 2=12 Elm Street | 3=Back door, Gate 2, Suite 4, PO Box 9 | 4=Portland "
       "| 5=ME | 6=04101 | 7=B. C. | 8=O'Neil | 9=Anne, Marie"},
      {"a 2.1 fold keeps its blank",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nADR:;;12 Elm\r\n Street;Portland\r\nEND:VCARD\r\n",
       "2=12 Elm Street | 4=Portland"},
      {"4.0: PREF=1 before the first, a colon in a quoted LABEL, FN without N",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ann Lee\r\nADR;TYPE=home:;;1 Home Rd;Bangor;ME;04401;\r\n"
       "ADR;PREF=1;LABEL=\"12 Elm St\\nPortland: ME\":P.O. Box 7;;12 Elm "
       "St;Portland;ME;04101;USA\r\n"
       "END:VCARD\r\n",
       "2=12 Elm St | 3=P.O. Box 7 | 4=Portland | 5=ME | 6=04101 | 9=Ann Lee | 20=USA"},
      {"WORK before PREF, and only one with a street or a city",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nADR;TYPE=WORK:;;;;;;Canada\r\nADR;TYPE=HOME,PREF:;;1 Home "
       "Rd;Bangor\r\n"
       "ADR;TYPE=\"work,postal\":12;;2 Work Rd;Ottawa;ON;K1A 0B6;\r\nEND:VCARD\r\n",
       "2=2 Work Rd | 3=PO BOX 12 | 4=Ottawa | 5=ON | 6=K1A 0B6"},
      {"Apple's itemN.ADR with its country code in X-ABADR, the other group's ignored",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Kraft;Zoë;;;\r\nitem1.X-ABADR:fr\r\n"
       "item2.ADR;type=HOME;type=pref:;;Hauptstraße 5;Köln;;50667;\r\nitem2.X-ABADR:de\r\n"
       "item3.ADR:;;Rue 1;Paris;;75001;France\r\nEND:VCARD\r\n",
       "2=Hauptstraße 5 | 4=Köln | 6=50667 | 8=Kraft | 9=Zoë | 20=DE"},
      {"a card without an address, a nested card left out",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Kim;Dana\r\nADR;HOME:;;;;ME;04101\r\nAGENT:\r\nBEGIN:"
       "VCARD\r\n"
       "ADR:;;1 Spy Rd;Langley\r\nEND:VCARD\r\nEND:VCARD\r\n",
       "no address | 8=Kim | 9=Dana"},
  };
  for (const CardCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<Vcard> cards = ReadVcards(c.text);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(ValuesOf(cards[0]), c.values);
  }
}

class VcardFileTest : public ConvertTest {
 protected:
  void SetUp() override {
    ConvertTest::SetUp();
    platform.AddDirectory("C:\\OUT");
  }
  void TearDown() override {
    EXPECT_EQ(platform.OpenFileCount(), 0);
    EXPECT_EQ(p.Memory.Free(), p.Memory.Capacity());
  }
  // Option C on C:\<name> into C:\OUT: C at the estimate, a key at the
  // closing notice.
  void Convert(const std::string& name, const std::string& bytes) {
    platform.AddFile("C:\\" + name, bytes);
    platform.PushKeys("Y" + name + "\r\rOUT\r\rC");
    PushLateKeys(" ");
    ConvertAsciiList(p);
    EXPECT_EQ(platform.PendingKeys(), 0u);
  }
  std::string Out(int n) {
    const std::string name = "C:\\OUT\\" + std::to_string(n) + ".ADR";
    return platform.Exists(name) ? platform.FileContents(name) : "";
  }
};

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(PT_SOURCE_DIR) + "/tests/fixtures/vcard/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The exports of three address books (see the script beside them): each
// card is the record a list with the same values gives, and the card
// without an address is written and counted.
TEST_F(VcardFileTest, ExportsGiveTheRecordsOfAListWithTheSameValues) {
  struct Export {
    const char* name;
    std::vector<std::string> values;  // of the first card: 1, 2, 3, 4, 5, 6, 7, 8, 9, 20
    std::string second;               // the second card's value 9
    std::string notice;               // rows after the common ones
  };
  const std::vector<Export> exports = {
      {"GOOGLE.VCF",
       {"M\x9ALLER & S\x99HNE", "1600 AMPHITHEATRE PARKWAY EXTENSION", "BUILDING 4, EAST WING",
        "MOUNTAIN VIEW", "CA", "94043", "",
        "NU\xA5"
        "EZ",
        "JOS\x90", ""},  // a US card's country is not kept: the US form says it
       "ANN",
       ""},
      // German addresses, laid out as Germany's: the street lines joined to
      // make room for the country line, no state.
      {"APPLE.VCF",
       {"OEUVRE GMBH", "HAUPTSTRASSE 5, HINTERHAUS", "50667 K\x99LN", "GERMANY", "", "", "",
        "KRAFT", "ZOE", "DE"},
       "ACME TOOLS",
       "1 RECORDS OUTSIDE THE US IN THEIR COUNTRY'S ORDER\r\n"},
      {"OUTLOOK.VCF",
       {"STRASSENBAU M\x9ALLER", "K\x99NIGSTRASSE 10, HINTERHAUS, 3. STOCK", "70173 STUTTGART",
        "GERMANY", "", "", "", "M\x9ALLER", "J\x9ARGEN", "DEUTSCHLAND"},
       "DANA",
       "1 RECORDS OUTSIDE THE US IN THEIR COUNTRY'S ORDER\r\n"
       "1 STATES, CITIES OR CODES LEFT OUT, UNUSED IN THEIR COUNTRY (FIRST: ROW 1)\r\n"},
  };
  for (const Export& e : exports) {
    SCOPED_TRACE(e.name);
    std::string list;
    const int order[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 20};
    for (int card = 0; card < 2; ++card) {
      std::vector<std::string> v(21);
      for (int i = 0; i < 10; ++i) v[order[i]] = card == 0 ? e.values[i] : "";
      if (card == 1) v[8] = e.name[0] == 'A' ? "" : e.name[0] == 'G' ? "LEE" : "KIM";
      if (card == 1) v[9] = e.second;
      if (card == 1 && e.name[0] == 'A') v[1] = "ACME TOOLS";
      for (int k = 1; k <= 20; ++k) list += v[k] + "\r\n";
    }
    platform.AddFile("C:\\LIST.TXT", list);
    platform.PushKeys(ConversionKeys("LIST.TXT", "OUT") + "Y");
    ConvertAsciiList(p);
    const std::string fromList = Out(1);
    ASSERT_EQ(std::count(fromList.begin(), fromList.end(), '\n'), 3);  // a blank line, two records
    platform.RemoveFile("C:\\OUT\\1.ADR");
    platform.RemoveFile("C:\\LIST.TXT");
    platform.ClearStreamText();

    const std::string bytes = Fixture(e.name);
    ASSERT_FALSE(bytes.empty());
    Convert(e.name, bytes);
    EXPECT_EQ(Out(1), fromList);
    EXPECT_EQ(platform.FileContents(std::string("C:\\") + e.name), bytes);
    EXPECT_TRUE(
        Shown("2 RECORDS WRITTEN, FIRST FILE OUT\\1.ADR, LAST FILE OUT\\1.ADR\r\n"
              "0 CHARACTERS REPLACED BY ?, 0 POSTAL CODES GIVEN BACK THEIR LEADING ZERO\r\n"
              "1 ROWS WITHOUT AN ADDRESS (FIRST: ROW 2)\r\n" +
              e.notice + "Press any key to continue..."));
    platform.RemoveFile("C:\\OUT\\1.ADR");
    platform.ClearStreamText();
  }
}

// A file without a card leaves no file; stray bytes of a quoted-printable
// value without a charset are counted; a key typed while it runs stops it.
TEST_F(VcardFileTest, NoCardsStrayBytesAndTheNotice) {
  Convert("EMPTY.VCF", "not a card\r\n");
  EXPECT_FALSE(platform.Exists("C:\\OUT\\1.ADR"));
  EXPECT_TRUE(Shown("NO CARD IN THE FILE: NO RECORD WRITTEN\r\n"));
  platform.ClearStreamText();

  Convert("STRAY.vcf",
          "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Kim\r\nEND:VCARD\r\n"
          "BEGIN:VCARD\r\nVERSION:2.1\r\nN;ENCODING=QUOTED-PRINTABLE:N=FA=F1ez;Jos=C3=A9\r\n"
          "ADR:;;4101 Elm;Bangor;ME;4401\r\nEND:VCARD\r\n");
  EXPECT_EQ(Out(1),
            "\r\n  ~ ~ ~ ~ ~ ~ ~ ~ ~ KIM ~ ~ ~ ~ ~ ~ ~ ~ ~\r\n"
            "  ~ ~ ~ 04401 ME BANGOR ~ 4101_ELM ~ NU\xA5"
            "EZ ~ JOS\x90 ~ ~ ~ ~ ~ ~ ~\r\n");
  EXPECT_TRUE(
      Shown("0 CHARACTERS REPLACED BY ?, 1 POSTAL CODES GIVEN BACK THEIR LEADING ZERO\r\n"
            "1 ROWS WITHOUT AN ADDRESS (FIRST: ROW 1)\r\n"
            "2 BYTES READ AS WINDOWS-1252 (FIRST: ROW 2)\r\n"));
}

TEST_F(VcardFileTest, KeyTypedDuringTheConversionStopsIt) {
  std::string cards;
  for (int r = 0; r < 5000; ++r)
    cards += "BEGIN:VCARD\r\nFN:N" + std::to_string(r) + "\r\nEND:VCARD\r\n";
  platform.AddFile("C:\\IN.VCF", cards);
  platform.PushKeys("YIN.VCF\r\rOUT\r\rC");
  platform.PushKey(' ', 300);
  PushLateKeys(" N");
  ConvertAsciiList(p);
  EXPECT_TRUE(Shown(" please wait...User interrupt! Press any key to continue..."));
  const std::string written = Out(1);
  EXPECT_GT(std::count(written.begin(), written.end(), '\n'), 1);
  EXPECT_LT(std::count(written.begin(), written.end(), '\n'), 1000);
  EXPECT_EQ(platform.PendingKeys(), 0u);
}

}  // namespace
}  // namespace pt
