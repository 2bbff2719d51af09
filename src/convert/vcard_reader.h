#pragma once
// vCard files (2.1, 3.0 and 4.0) as address books export them: the text into
// cards, and a card into the values of a list record. No file is touched
// here; the text comes in pieces as it is read.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pt {

struct VcardAddress {
  std::string group;  // Apple's "item1" of "item1.ADR"
  std::string poBox, extended, locality, region, postalCode, country;
  std::vector<std::string> streetLines;
  bool work = false, preferred = false;
  bool HasStreetOrCity() const { return !streetLines.empty() || !locality.empty(); }
};

// A card's values as UTF-8, escapes and encodings undone.
struct Vcard {
  std::string version;
  std::string organization;  // ORG's first component
  std::string family, given, additional, formattedName;
  std::vector<VcardAddress> addresses;                            // in file order
  std::vector<std::pair<std::string, std::string>> countryCodes;  // X-ABADR: group, code
  uint32_t strayBytes = 0;  // quoted-printable bytes without a charset read as Windows-1252
};

// The text, piece by piece, into cards. Lines end in CR LF, LF or CR; a line
// beginning with a space or a tab goes on with the one before; a
// quoted-printable value ending in "=" goes on with the next line. Only the
// properties a record needs are kept, so a card's photo costs nothing.
class VcardReader {
 public:
  // Cards ended by this piece are appended to cards.
  void Add(std::string_view piece, std::vector<Vcard>& cards);
  // At the end of the text: a card still open is taken as it stands.
  void Finish(std::vector<Vcard>& cards);

 private:
  void PhysicalLine(std::string_view line, std::vector<Vcard>& cards);
  void LogicalLine(std::vector<Vcard>& cards);

  std::string physical_;  // the line being read, at most kLongestLine bytes
  bool afterCr_ = false;
  std::string logical_;  // folds kept as '\n' and the fold's blank
  bool logicalWanted_ = false, logicalQuoted_ = false, haveLogical_ = false;
  bool softBreak_ = false;  // the last line read of a quoted value ended in '='
  int depth_ = 0;           // BEGIN:VCARD nesting (2.1's AGENT holds a card)
  std::vector<std::string> cardLines_;
  size_t cardBytes_ = 0;
};

std::vector<Vcard> ReadVcards(std::string_view text);

// The card's lines, unfolded, into a card.
Vcard ParseVcard(const std::vector<std::string>& lines);

// The values 1 to 20 (index 0 is value 1) a card gives: ORG to 1, N to 8, 9
// and 7 (FN to 9 without an N), the chosen address to 2 to 6 and its
// country to 20. False when no address has a street or a city.
bool VcardRecordValues(const Vcard& card, std::array<std::string, 20>& values);

// The bytes of a decoded quoted-printable value in charset, as UTF-8;
// without a charset (or an unknown one) UTF-8 whose other bytes are
// Windows-1252, counted in strayBytes.
std::string DecodeCharset(std::string_view bytes, std::string_view charset, uint32_t& strayBytes);

}  // namespace pt
