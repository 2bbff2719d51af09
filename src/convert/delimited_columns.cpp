// The header row of a delimited file: which column feeds which value of a
// record, by the names spreadsheets and address books give their columns.
#include <algorithm>

#include "convert/delimited_file.h"

namespace pt {

// Names must be written in lower case letters and digits alone, because ValueOfColumnName reduces
// a column name to that form before comparing. The order of the places is also the order of the
// rows ConfirmMapping shows.
const std::array<MappedPlace, 10> MappedPlaces = {{
    {1,
     "line 1, attention",
     {"company", "organization", "organisation", "attention", "attn", "firm", "business",
      "companyname"}},
    {9,
     "line 2, first part",
     {"firstname", "givenname", "first", "forename", "name", "fullname", "contact", "contactname"}},
    {7, "line 2, second part", {"middlename", "middle", "middleinitial", "initial"}},
    {8, "line 2, third part", {"lastname", "surname", "familyname", "last"}},
    {2,
     "line 3",
     {"address", "address1", "addressline1", "street", "streetaddress", "street1", "addr1",
      "addr"}},
    {3, "line 4", {"address2", "addressline2", "street2", "addr2", "suite", "apartment", "apt"}},
    {4, "line 5, place", {"city", "town", "locality"}},
    {5, "line 5, state code", {"state", "province", "region", "st", "statecode", "stateprovince"}},
    {6, "line 5, postal code", {"zip", "zipcode", "postalcode", "postcode", "zip4", "postal"}},
    {14, "the date", {"date"}},
}};

int ValueOfColumnName(std::string_view name) {
  std::string key;
  for (const char ch : name) {
    const char c = static_cast<char>(AsciiUpper(static_cast<Byte>(ch)));
    if (c >= 'A' && c <= 'Z')
      key += static_cast<char>(c - 'A' + 'a');
    else if (c >= '0' && c <= '9')
      key += c;
  }
  // A name of nothing but spaces or signs maps nowhere; places with fewer names than the array
  // holds have empty entries.
  if (key.empty()) return 0;
  for (const MappedPlace& place : MappedPlaces)
    for (const std::string_view n : place.names)
      if (!n.empty() && n == key) return place.value;
  return 0;
}

// A date column, value 14, is not enough by itself: ReadHeader refuses a file with no column for
// values 1 to 9.
bool ColumnMapping::MapsAnAddressPlace() const {
  return std::any_of(mapped.begin(), mapped.end(),
                     [](const Column& c) { return c.value >= 1 && c.value <= 9; });
}

// The pointer leads into mapped and holds until that vector changes.
const ColumnMapping::Column* ColumnMapping::ColumnOf(int value) const {
  for (const Column& c : mapped)
    if (c.value == value) return &c;
  return nullptr;
}

void HeaderSink::BeginRow() { mapping_ = ColumnMapping(); }

void HeaderSink::Cell(uint32_t column, std::string_view bytes) {
  // Cells arrive from left to right, so the last one leaves the full count here; ConvertRows hands
  // it to the reader as the column limit.
  mapping_.columnCount = column + 1;
  Text name;
  maker_.Make(bytes, name);
  // Shown as a user typed it, without the spaces around it.
  while (!name.empty() && name.back() == ' ') name.Truncate(name.size() - 1);
  while (!name.empty() && name[0] == ' ') name.Erase(0, 1);
  const int value = ValueOfColumnName(name.view());
  // The first column for a value wins: with both "Address" and "Street" in the header, the second
  // is listed as unused.
  if (value != 0 && !mapping_.ColumnOf(value)) {
    // Appending as the cells arrive keeps mapped in ascending column order, which RecordSink::Cell
    // depends on.
    mapping_.mapped.push_back({column, value, name});
    return;
  }
  // The count goes on after kNamesKept names are stored, so it can be larger than unused.size().
  ++mapping_.unusedCount;
  if (mapping_.unused.size() < kNamesKept) mapping_.unused.push_back({column, 0, name});
}

void RecordSink::BeginRow() {
  // A row with too few cells must leave its missing values empty, not holding those of the row
  // before.
  for (Text& value : record_) value.clear();
  next_ = 0;
}

void RecordSink::Cell(uint32_t column, std::string_view bytes) {
  // One cursor is enough because mapped ascends by column: with columns 0 and 3 mapped, cells 1
  // and 2 return here while next_ waits at column 3.
  if (next_ >= mapping_.mapped.size() || mapping_.mapped[next_].column != column) return;
  maker_.Make(bytes, record_[mapping_.mapped[next_].value - 1]);
  ++next_;
}

// Spreadsheets drop the leading zero of a number: "2134" with state "MA" becomes "02134". Without
// a two-letter state code that IsStateCode accepts, the value stays as it is, spaces included.
bool RestorePostalZero(Text& postalCode, const Text& state) {
  std::string_view code = postalCode.view(), st = state.view();
  auto trim = [](std::string_view& s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  };
  trim(code);
  trim(st);
  if (code.size() != 4 || st.size() != 2) return false;
  if (!std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  if (!IsStateCode(AsciiUpper(st))) return false;
  // code is a view of postalCode's own bytes, so the new text is put together in full before it is
  // assigned.
  postalCode = Text("0") + code;
  return true;
}

}  // namespace pt
