// The header row of a delimited file: which column feeds which value of a
// record, by the names spreadsheets and address books give their columns.
#include <algorithm>

#include "convert/delimited_file.h"

namespace pt {

const std::array<MappedPlace, 11> MappedPlaces = {{
    {1, "line 1, attention"},
    {9, "line 2, first part"},
    {7, "line 2, second part"},
    {8, "line 2, third part"},
    {2, "line 3"},
    {3, "line 4"},
    {4, "line 5, place"},
    {5, "line 5, state code"},
    {6, "line 5, postal code"},
    {kCountryValue, "the country"},
    {14, "the date"},
}};

namespace {

constexpr int kFullName = -9;  // a full name: value 9 unless given and family are mapped

struct KnownName {
  std::string_view key;
  int value;
};

// Header names as the tools people export from write them, compared after
// NormalName. Sources: Google Contacts' own CSV export ("Google CSV": the
// current "First Name", "Organization Name", "Address 1 - Street" forms and
// the older "Given Name", "Additional Name", "Family Name", "Organization 1 -
// Name"); Outlook's import/export field list ("Business Street 2",
// "Business Postal Code", "Business Country/Region"); Thunderbird's address
// book CSV export ("Home Address 2", "Work ZipCode", "Display Name");
// LibreOffice Base's address table wizard ("StateOrProvince",
// "PostalCode", "CountryOrRegion"); and the German, French, Spanish and
// Italian words for the same places in spreadsheets and localised exports.
// Address places may come after a group prefix (AddressGroupPrefixes) or, as
// Outlook's German and French exports write them, before a group word
// ("Straße geschäftlich 2", "Bundesland/Kanton privat", "Weiteres/r
// Bundesland/Kanton", "Rue (bureau) 2", "Dép/Région (domicile)": the headers
// of real exports in Open-Xchange's Outlook import tests and in Outlook
// import tables of other projects); Google's "Formatted" column is not used.
// clang-format off
constexpr KnownName kKnownNames[] = {
    // line 1
    {"company", 1}, {"companyname", 1}, {"organization", 1}, {"organisation", 1},
    {"organizationname", 1}, {"organization1name", 1}, {"attention", 1}, {"attn", 1},
    {"firm", 1}, {"business", 1},
    {"firma", 1}, {"firmenname", 1}, {"unternehmen", 1},              // de
    {"societe", 1}, {"entreprise", 1}, {"organisme", 1},              // fr
    {"empresa", 1}, {"compania", 1}, {"organizacion", 1},             // es
    {"azienda", 1}, {"societa", 1}, {"ditta", 1},                     // it
    // line 2
    {"firstname", 9}, {"givenname", 9}, {"first", 9}, {"forename", 9},
    {"vorname", 9}, {"prenom", 9}, {"nombre", 9}, {"nome", 9},
    {"name", kFullName}, {"fullname", kFullName}, {"displayname", kFullName},
    {"contact", kFullName}, {"contactname", kFullName},
    {"nomcomplet", kFullName}, {"nombrecompleto", kFullName}, {"nomecompleto", kFullName},
    {"middlename", 7}, {"middle", 7}, {"middleinitial", 7}, {"initial", 7},
    {"additionalname", 7}, {"zweitervorname", 7}, {"weiterevornamen", 7},
    {"deuxiemeprenom", 7}, {"segundonombre", 7}, {"secondonome", 7},
    {"lastname", 8}, {"surname", 8}, {"familyname", 8}, {"last", 8},
    {"nachname", 8}, {"familienname", 8}, {"nom", 8}, {"nomdefamille", 8},
    {"apellido", 8}, {"apellidos", 8}, {"cognome", 8},
    // line 3
    {"address", 2}, {"address1", 2}, {"addressline1", 2}, {"street", 2},
    {"streetaddress", 2}, {"street1", 2}, {"addr1", 2}, {"addr", 2},
    {"strasse", 2}, {"anschrift", 2}, {"adresse", 2}, {"adresse1", 2}, {"rue", 2},
    {"direccion", 2}, {"direccion1", 2}, {"calle", 2}, {"domicilio", 2},
    {"indirizzo", 2}, {"indirizzo1", 2}, {"via", 2},
    // line 4
    {"address2", 3}, {"address3", 3}, {"addressline2", 3}, {"addressline3", 3},
    {"street2", 3}, {"street3", 3}, {"addr2", 3}, {"suite", 3}, {"apartment", 3},
    {"apt", 3}, {"extendedaddress", 3}, {"pobox", kPoBoxValue},
    {"strasse2", 3}, {"strasse3", 3}, {"rue2", 3}, {"rue3", 3}, {"postfach", kPoBoxValue},
    {"adresszusatz", 3}, {"zusatz", 3}, {"adresse2", 3},
    {"complementdadresse", 3}, {"direccion2", 3}, {"indirizzo2", 3},
    // line 5
    {"city", 4}, {"town", 4}, {"locality", 4},
    {"ort", 4}, {"stadt", 4}, {"wohnort", 4}, {"ville", 4}, {"localite", 4},
    {"ciudad", 4}, {"localidad", 4}, {"poblacion", 4}, {"citta", 4}, {"comune", 4},
    {"localita", 4},
    {"state", 5}, {"province", 5}, {"region", 5}, {"st", 5}, {"statecode", 5},
    {"stateprovince", 5}, {"stateorprovince", 5},
    {"bundesland", 5}, {"bundeslandkanton", 5}, {"kanton", 5}, {"etat", 5}, {"depregion", 5},
    {"provincia", 5}, {"estado", 5}, {"regione", 5},
    {"zip", 6}, {"zipcode", 6}, {"postalcode", 6}, {"postcode", 6}, {"zip4", 6},
    {"postal", 6}, {"plz", 6}, {"postleitzahl", 6}, {"codepostal", 6},
    {"codigopostal", 6}, {"cap", 6}, {"codicepostale", 6},
    // the country: carried, and it lays the record out for its country
    {"country", kCountryValue}, {"countryregion", kCountryValue},
    {"countryorregion", kCountryValue}, {"countryname", kCountryValue},
    {"countrycode", kCountryValue},
    {"land", kCountryValue}, {"landregion", kCountryValue},                       // de
    {"pays", kCountryValue}, {"paysregion", kCountryValue}, {"pais", kCountryValue},  // fr es
    {"paese", kCountryValue}, {"nazione", kCountryValue},                         // it
    // the date
    {"date", 14},
    // the selection marker and the disk size
    {"mail", kSelectionValue}, {"send", kSelectionValue}, {"print", kSelectionValue},
    {"select", kSelectionValue}, {"selected", kSelectionValue}, {"marker", kSelectionValue},
    {"disk", kDiskValue}, {"diskette", kDiskValue}, {"media", kDiskValue},
};
// clang-format on

// The words of an address group, as NormalName writes them, and the group
// they name (shown in capitals: Ä stands as itself).
struct GroupWord {
  std::string_view word, group;
};
// clang-format off
constexpr GroupWord kGroupPrefixes[] = {
    {"address1", "address1"}, {"address2", "address2"}, {"address3", "address3"},
    {"address4", "address4"}, {"address5", "address5"}, {"address6", "address6"},
    {"address7", "address7"}, {"address8", "address8"}, {"address9", "address9"},
    {"business", "business"}, {"work", "work"}, {"home", "home"}, {"other", "other"},
    {"mailing", "mailing"}, {"primary", "primary"}, {"postal", "postal"},
    // Outlook's German "Weitere Straße", "Weiterer Ort", "Weiteres/r Bundesland/Kanton".
    {"weitere", "weitere"}, {"weiterer", "weitere"}, {"weiteres", "weitere"},
    {"weiteresr", "weitere"}};
// After the place, and before the number of a further street line.
constexpr GroupWord kGroupSuffixes[] = {
    {"geschaftlich", "gesch\x8E" "ftlich"}, {"privat", "privat"}, {"bureau", "bureau"},
    {"domicile", "domicile"}, {"autre", "autre"}};
// clang-format on

// The code page 437 letters from 0x80 to 0xA5 without their marks.
constexpr std::string_view kLettersWithoutMarks[] = {
    "c", "u", "e", "a", "a", "a", "a", "c", "e", "e", "e", "i", "i", "i", "a", "a", "e", "ae", "ae",
    "o", "o", "o", "u", "u", "y", "o", "u", "",  "",  "",  "",  "",  "a", "i", "o", "u", "n",  "n"};

}  // namespace

std::string NormalName(std::string_view name) {
  std::string key;
  for (const char ch : name) {
    const Byte b = static_cast<Byte>(ch);
    if (b >= 'A' && b <= 'Z')
      key += static_cast<char>(b - 'A' + 'a');
    else if ((b >= 'a' && b <= 'z') || (b >= '0' && b <= '9'))
      key += static_cast<char>(b);
    else if (b >= 0x80 && b <= 0xA5)
      key += kLettersWithoutMarks[b - 0x80];
    else if (b == 0xE1)
      key += "ss";
  }
  return key;
}

namespace {

int KnownValue(std::string_view key) {
  for (const KnownName& n : kKnownNames)
    if (n.key == key) return n.value;
  return 0;
}

bool IsStreetOrCity(int value) { return value == 2 || value == 3 || value == 4; }

}  // namespace

ColumnName ValueOfColumnName(std::string_view name) {
  const std::string key = NormalName(name);
  ColumnName found;
  if (key.empty()) return found;
  int value = KnownValue(key);
  if (value == 0) {
    // One group prefix, before an address place only.
    for (const GroupWord& prefix : kGroupPrefixes) {
      if (key.size() <= prefix.word.size() || !key.starts_with(prefix.word)) continue;
      const int rest = KnownValue(std::string_view(key).substr(prefix.word.size()));
      if (IsAddressGroupValue(rest)) {
        value = rest;
        found.group = prefix.group;
        break;
      }
    }
  }
  if (value == 0) {
    // Or one group word after it; the number of a street line stays with
    // the place ("strassegeschaftlich2" is "strasse2").
    const size_t digits = key.find_last_not_of("0123456789") + 1;
    const std::string_view body = std::string_view(key).substr(0, digits);
    for (const GroupWord& suffix : kGroupSuffixes) {
      if (body.size() <= suffix.word.size() || !body.ends_with(suffix.word)) continue;
      const int rest = KnownValue(std::string(body.substr(0, body.size() - suffix.word.size())) +
                                  key.substr(digits));
      if (IsAddressGroupValue(rest)) {
        value = rest;
        found.group = suffix.group;
        break;
      }
    }
  }
  found.fullName = value == kFullName;
  found.value = found.fullName ? 9 : value;
  return found;
}

std::vector<std::string_view> StreetAndCityNames() {
  std::vector<std::string_view> names;
  for (const KnownName& n : kKnownNames)
    if (IsStreetOrCity(n.value)) names.push_back(n.key);
  return names;
}

std::vector<std::string_view> AddressGroupPrefixes() {
  std::vector<std::string_view> words;
  for (const GroupWord& prefix : kGroupPrefixes)
    if (prefix.word == prefix.group) words.push_back(prefix.word);
  return words;
}

std::vector<std::string_view> AddressGroupSuffixes() {
  std::vector<std::string_view> words;
  for (const GroupWord& suffix : kGroupSuffixes) words.push_back(suffix.word);
  return words;
}

void ColumnMapping::Finish() {
  const auto has = [&](int value, bool fullName) {
    return std::any_of(mapped.begin(), mapped.end(),
                       [&](const Column& c) { return c.value == value && c.fullName == fullName; });
  };
  const bool givenAndFamily = has(9, false) && has(8, false);
  // Outlook's German export has an "Ort" beside "Ort geschäftlich" and "Ort
  // privat": its field for an office's location, no city.
  const bool outlookGerman = std::any_of(groups.begin(), groups.end(), [](const std::string& g) {
    return g == kGroupSuffixes[0].group || g == kGroupSuffixes[1].group;
  });
  std::vector<Column> kept, dropped;
  for (const Column& c : mapped) {
    bool taken = false;
    if (c.fullName && givenAndFamily) {
      taken = true;
    } else if (outlookGerman && c.value == 4 && c.group == 0 &&
               NormalName(c.name.view()) == "ort") {
      taken = true;
    } else {
      for (const Column& k : kept) {
        // Street 2 takes every column of its group, joined.
        if (k.value == c.value && k.group == c.group && c.value != 3) taken = true;
      }
    }
    (taken ? dropped : kept).push_back(c);
  }
  mapped = std::move(kept);
  if (dropped.empty()) return;
  unusedCount += static_cast<uint32_t>(dropped.size());
  for (Column& c : dropped) c.value = 0;
  unused.insert(unused.end(), dropped.begin(), dropped.end());
  std::stable_sort(unused.begin(), unused.end(),
                   [](const Column& a, const Column& b) { return a.column < b.column; });
  if (unused.size() > HeaderSink::kNamesKept) unused.resize(HeaderSink::kNamesKept);
}

bool ColumnMapping::MapsStreetOrCity() const {
  return std::any_of(mapped.begin(), mapped.end(),
                     [](const Column& c) { return IsStreetOrCity(c.value); });
}

uint32_t ColumnMapping::ShownGroup() const {
  for (uint32_t g = 0; g < groups.size(); ++g)
    for (const Column& c : mapped)
      if (c.group == g && IsStreetOrCity(c.value)) return g;
  return 0;
}

const ColumnMapping::Column* ColumnMapping::ColumnOf(int value, uint32_t group) const {
  for (const Column& c : mapped)
    if (c.value == value && (!IsAddressGroupValue(value) || c.group == group)) return &c;
  return nullptr;
}

const ColumnMapping::Column* ColumnMapping::ColumnOf(int value) const {
  return ColumnOf(value, ShownGroup());
}

void ColumnMapping::ChooseColumn(int value, uint32_t group, std::optional<uint32_t> column) {
  const bool grouped = IsAddressGroupValue(value);
  std::erase_if(
      mapped, [&](const Column& c) { return c.value == value && (!grouped || c.group == group); });
  if (column) mapped.push_back({*column, value, Text(NameOf(*column)), grouped ? group : 0});
  Rebuild();
}

void ColumnMapping::Rebuild() {
  std::stable_sort(mapped.begin(), mapped.end(),
                   [](const Column& a, const Column& b) { return a.column < b.column; });
  unused.clear();
  unusedCount = 0;
  size_t next = 0;
  for (uint32_t column = 0; column < columnCount; ++column) {
    bool taken = false;
    for (; next < mapped.size() && mapped[next].column == column; ++next) taken = true;
    if (taken) continue;
    ++unusedCount;
    if (unused.size() < HeaderSink::kNamesKept) unused.push_back({column, 0, Text(NameOf(column))});
  }
}

void HeaderSink::BeginRow() {
  headerKept_ = true;
  mapping_ = ColumnMapping();
  mapping_.groups.emplace_back();
}

void HeaderSink::Cell(uint32_t column, std::string_view bytes) {
  if (headerKept_) {
    if (column > 0) mapping_.header += '\t';
    AppendMappingKeyCell(mapping_.header, bytes);
    // Too long for a line of the remembered file: never remembered.
    if (mapping_.header.size() > kLongestHeader) {
      mapping_.header.clear();
      headerKept_ = false;
    }
  }
  mapping_.columnCount = column + 1;
  Text name;
  maker_.Make(bytes, name, false);
  // Shown as a user typed it, without the spaces around it.
  while (!name.empty() && name.back() == ' ') name.Truncate(name.size() - 1);
  while (!name.empty() && name[0] == ' ') name.Erase(0, 1);
  if (column < kColumnNamesKept) mapping_.names.push_back(name.str());
  const ColumnName known = ValueOfColumnName(name.view());
  if (known.value != 0) {
    uint32_t group = 0;
    if (IsAddressGroupValue(known.value) && !known.group.empty()) {
      const auto at = std::find(mapping_.groups.begin(), mapping_.groups.end(), known.group);
      group = static_cast<uint32_t>(at - mapping_.groups.begin());
      if (at == mapping_.groups.end()) mapping_.groups.push_back(known.group);
    }
    mapping_.mapped.push_back({column, known.value, name, group, known.fullName});
    return;
  }
  ++mapping_.unusedCount;
  if (mapping_.unused.size() < kNamesKept) mapping_.unused.push_back({column, 0, name});
}

namespace {
constexpr size_t kGroupSlots = 7;  // values 2 to 6, the PO box and the country
}  // namespace

RecordSink::RecordSink(ValueMaker& maker, const ColumnMapping& mapping, ListRecord& record)
    : maker_(maker),
      mapping_(mapping),
      record_(record),
      groupValues_(mapping.groups.size() * kGroupSlots) {}

void RecordSink::BeginRow() {
  for (Text& value : record_) value.clear();
  for (Text& value : groupValues_) value.clear();
  selection_.clear();
  disk_.clear();
  next_ = 0;
}

namespace {
bool Blank(const Text& value) {
  return std::all_of(value.view().begin(), value.view().end(), [](char c) { return c == ' '; });
}
}  // namespace

void RecordSink::Cell(uint32_t column, std::string_view bytes) {
  // A column the user chose for several places feeds each.
  while (next_ < mapping_.mapped.size() && mapping_.mapped[next_].column == column)
    Take(mapping_.mapped[next_++], bytes);
}

void RecordSink::Take(const ColumnMapping::Column& c, std::string_view bytes) {
  if (c.value == kSelectionValue || c.value == kDiskValue) {
    maker_.Make(bytes, c.value == kSelectionValue ? selection_ : disk_);
    return;
  }
  if (!IsAddressGroupValue(c.value)) {
    maker_.Make(bytes, record_[c.value - 1]);
    return;
  }
  const size_t slot = c.value == kPoBoxValue     ? 5
                      : c.value == kCountryValue ? 6
                                                 : static_cast<size_t>(c.value - 2);
  Text& value = groupValues_[c.group * kGroupSlots + slot];
  if (value.empty()) {
    maker_.Make(bytes, value);
    return;
  }
  // A further street line of the group.
  maker_.Make(bytes, cell_);
  if (Blank(cell_)) return;
  if (Blank(value)) {
    value = cell_;
    return;
  }
  value.Append(std::string_view(", "));
  value.Append(cell_);
}

bool RecordSink::EndRow() {
  for (size_t g = 0; g < mapping_.groups.size(); ++g) {
    const Text* values = &groupValues_[g * kGroupSlots];
    if (Blank(values[0]) && Blank(values[1]) && Blank(values[2])) continue;
    for (int v = 0; v < 5; ++v) record_[1 + v] = values[v];
    record_[kCountryValue - 1] = values[6];
    // After the other street lines, as an address book prints it.
    if (!Blank(values[5])) {
      Text& line4 = record_[2];
      if (!Blank(line4))
        line4.Append(std::string_view(", "));
      else
        line4.clear();
      line4.Append(std::string_view("PO BOX "));
      line4.Append(values[5]);
    }
    return true;
  }
  return false;
}

}  // namespace pt

namespace pt {

namespace {

// The territories beside the state codes whose postal codes are ZIP codes.
constexpr std::string_view kTerritoryCodes[] = {"VI", "GU", "AS", "MP"};

bool IsUsStateOrTerritory(std::string_view code) {
  return IsStateCode(code) || std::find(std::begin(kTerritoryCodes), std::end(kTerritoryCodes),
                                        code) != std::end(kTerritoryCodes);
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

struct StateName {
  std::string_view name;  // letters only, in capitals
  std::string_view code;
};
// clang-format off
constexpr StateName kStateNames[] = {
    {"ALABAMA", "AL"}, {"ALASKA", "AK"}, {"ARIZONA", "AZ"}, {"ARKANSAS", "AR"},
    {"CALIFORNIA", "CA"}, {"COLORADO", "CO"}, {"CONNECTICUT", "CT"}, {"DELAWARE", "DE"},
    {"DISTRICTOFCOLUMBIA", "DC"}, {"FLORIDA", "FL"}, {"GEORGIA", "GA"}, {"HAWAII", "HI"},
    {"IDAHO", "ID"}, {"ILLINOIS", "IL"}, {"INDIANA", "IN"}, {"IOWA", "IA"}, {"KANSAS", "KS"},
    {"KENTUCKY", "KY"}, {"LOUISIANA", "LA"}, {"MAINE", "ME"}, {"MARYLAND", "MD"},
    {"MASSACHUSETTS", "MA"}, {"MICHIGAN", "MI"}, {"MINNESOTA", "MN"}, {"MISSISSIPPI", "MS"},
    {"MISSOURI", "MO"}, {"MONTANA", "MT"}, {"NEBRASKA", "NE"}, {"NEVADA", "NV"},
    {"NEWHAMPSHIRE", "NH"}, {"NEWJERSEY", "NJ"}, {"NEWMEXICO", "NM"}, {"NEWYORK", "NY"},
    {"NORTHCAROLINA", "NC"}, {"NORTHDAKOTA", "ND"}, {"OHIO", "OH"}, {"OKLAHOMA", "OK"},
    {"OREGON", "OR"}, {"PENNSYLVANIA", "PA"}, {"RHODEISLAND", "RI"}, {"SOUTHCAROLINA", "SC"},
    {"SOUTHDAKOTA", "SD"}, {"TENNESSEE", "TN"}, {"TEXAS", "TX"}, {"UTAH", "UT"},
    {"VERMONT", "VT"}, {"VIRGINIA", "VA"}, {"WASHINGTON", "WA"}, {"WESTVIRGINIA", "WV"},
    {"WISCONSIN", "WI"}, {"WYOMING", "WY"},
    {"PUERTORICO", "PR"}, {"GUAM", "GU"}, {"AMERICANSAMOA", "AS"},
    {"NORTHERNMARIANAISLANDS", "MP"}, {"VIRGINISLANDS", "VI"}, {"USVIRGINISLANDS", "VI"},
};
// clang-format on

}  // namespace

bool StateNameToCode(Text& state) {
  // Only letters, spaces and the dots of "U.S." belong to a state's name.
  std::string key;
  for (const char ch : Trimmed(state.view())) {
    if (ch >= 'a' && ch <= 'z')
      key += static_cast<char>(ch - 'a' + 'A');
    else if (ch >= 'A' && ch <= 'Z')
      key += ch;
    else if (ch != ' ' && ch != '.')
      return false;
  }
  if (key.size() <= 2) return false;
  for (const StateName& n : kStateNames) {
    if (n.name == key) {
      state = Text(n.code);
      return true;
    }
  }
  return false;
}

bool RestorePostalZero(Text& postalCode, const Text& state) {
  const std::string_view code = Trimmed(postalCode.view()), st = Trimmed(state.view());
  if (st.size() != 2 || !IsUsStateOrTerritory(AsciiUpper(st))) return false;
  const size_t hyphen = code.find('-');
  const std::string_view zip = code.substr(0, hyphen);
  if (zip.size() < 3 || zip.size() > 4 || !AllDigits(zip)) return false;
  if (hyphen != std::string_view::npos) {
    const std::string_view plus4 = code.substr(hyphen + 1);
    if (plus4.size() != 4 || !AllDigits(plus4)) return false;
  }
  postalCode = Text(std::string(5 - zip.size(), '0')) + code;
  return true;
}

}  // namespace pt

namespace pt {

Byte SelectionMarker(std::string_view selection, std::string_view disk, bool& known) {
  known = true;
  const auto words = [](std::string_view s, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), s) != list.end();
  };
  const std::string_view s = Trimmed(selection);
  Byte marker = ' ';
  if (s.size() == 1 && std::string_view("-+|~*").find(s[0]) != std::string_view::npos) {
    marker = static_cast<Byte>(s[0]);
  } else if (words(AsciiUpper(s), {"YES", "Y", "X", "1", "TRUE"})) {
    marker = '*';
  } else if (!words(AsciiUpper(s), {"NO", "N", "0", "FALSE", ""})) {
    known = false;
  }
  if (marker == ' ') return marker;
  // 3\xAB and 5\xAC: the code page's one half and one quarter.
  const std::string d = AsciiUpper(Trimmed(disk));
  if (words(d, {"3.5", "3\xAB", "720K", "1.44M"})) return '~';
  if (words(d, {"5.25", "5\xAC", "360K", "1.2M"})) return '|';
  return marker;
}

}  // namespace pt
