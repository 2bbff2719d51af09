// A record of another country in its country's order, within the five
// address lines the templates print.
#include <algorithm>

#include "convert/countries.h"

namespace pt {

namespace {

constexpr int kCompany = 1, kStreet = 2, kStreet2 = 3, kCity = 4, kState = 5, kPostalCode = 6;
constexpr int kMiddleName = 7, kFamilyName = 8, kGivenName = 9, kCountry = 20;
constexpr size_t kLinesKept = kAddressLines;  // the address block's
constexpr int kLineWidth = 41;                // what the address block prints of a line

std::string_view Trimmed(const Text& value) {
  std::string_view s = value.view();
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// One of the country's place lines ("P C", "C S P", "C - S") into line: the
// values it names, with the signs between those that are there.
void PlaceLine(std::string_view pattern, const ListRecord& record, Text& line, bool& stateOnly,
               int& parts, bool (&placed)[3]) {
  std::string_view sign;
  size_t signAt = 0;
  line.clear();
  stateOnly = true;
  parts = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    const int value = c == 'P' ? kPostalCode : c == 'C' ? kCity : c == 'S' ? kState : 0;
    if (value == 0) continue;
    sign = pattern.substr(signAt, i - signAt);
    signAt = i + 1;
    placed[c == 'P' ? 0 : c == 'C' ? 1 : 2] = true;
    const std::string_view part = Trimmed(record[value - 1]);
    if (part.empty()) continue;
    if (!line.empty()) line.Append(sign);
    line.Append(part);
    ++parts;
    if (value != kState) stateOnly = false;
  }
}

}  // namespace

const Text& CountryLayout::PrintedName(const CountryRow& country) {
  Text& name = names_[static_cast<size_t>(&country - kCountryRows)];
  if (!name.empty()) return name;
  maker_.Make(country.name, name);
  // The maker leaves plain ASCII as it is, for the field's encoding to
  // upper-case.
  for (int i = 0; i < name.size(); ++i)
    if (name[i] >= 'a' && name[i] <= 'z') name[i] = static_cast<Byte>(name[i] - 'a' + 'A');
  return name;
}

const CountryRow* CountryLayout::Find(std::string_view written) {
  // Rows name the same few countries again and again.
  const auto known = found_.find(written);
  if (known != found_.end()) return known->second;
  const CountryRow* country = FindCountry(written);
  if (found_.size() >= kCountriesKept) found_.clear();
  found_.emplace(std::string(written), country);
  return country;
}

CountryLayout::Line& CountryLayout::NextLine(LineKind kind, bool composed) {
  if (count_ == lines_.size()) lines_.emplace_back();
  order_[count_] = static_cast<uint8_t>(count_);
  Line& line = lines_[count_++];
  line.text.clear();
  line.kind = kind;
  line.composed = composed;
  return line;
}

void CountryLayout::AddLine(std::string_view text, LineKind kind, bool composed) {
  if (!text.empty()) NextLine(kind, composed).text.Append(text);
}

// Only the order moves; the lines' texts stay where they are.
void CountryLayout::EraseLine(size_t at) {
  std::copy(order_.begin() + static_cast<long>(at) + 1, order_.begin() + static_cast<long>(count_),
            order_.begin() + static_cast<long>(at));
  --count_;
}

bool CountryLayout::LayOut(ListRecord& record, long number) {
  const std::string_view written = Trimmed(record[kCountry - 1]);
  const CountryRow* country = written.empty() ? &home_ : Find(written);
  if (country != nullptr && IsUnitedStates(*country)) {
    // A territory given only as the country is the state of the US form
    // (its ZIP code's zeros then come back as a state's do).
    if (country->code != "US" && Trimmed(record[kState - 1]).empty())
      record[kState - 1] = Text(country->code);
    // Written as a file without a country column writes it: the US form
    // says the country.
    record[kCountry - 1].clear();
    return false;
  }
  laidOut_.Note(number);

  count_ = 0;
  AddLine(Trimmed(record[kCompany - 1]), LineKind::Company);
  Line& name = NextLine(LineKind::Name, false);
  for (const int v : {kGivenName, kMiddleName, kFamilyName}) {
    const std::string_view part = Trimmed(record[v - 1]);
    if (part.empty()) continue;
    if (!name.text.empty()) name.text.push_back(' ');
    name.text.Append(part);
  }
  if (name.text.empty()) --count_;
  AddLine(Trimmed(record[kStreet - 1]), LineKind::Street);
  AddLine(Trimmed(record[kStreet2 - 1]), LineKind::Street);

  const std::string_view order =
      country == nullptr || country->places.empty() ? kGenericPlaces : country->places;
  bool placed[3] = {false, false, false};
  for (size_t at = 0; at <= order.size();) {
    size_t end = order.find('|', at);
    if (end == std::string_view::npos) end = order.size();
    bool stateOnly = false;
    int parts = 0;
    Line& line = NextLine(LineKind::Place, false);
    PlaceLine(order.substr(at, end - at), record, line.text, stateOnly, parts, placed);
    if (line.text.empty()) --count_;
    if (stateOnly) line.kind = LineKind::StateOnly;
    line.composed = parts > 1;
    at = end + 1;
  }
  // A value the country's addresses have no place for is left out.
  long placesLeft = 0;
  for (const int v : {kPostalCode, kCity, kState})
    if (!placed[v == kPostalCode ? 0 : v == kCity ? 1 : 2] && !Trimmed(record[v - 1]).empty())
      ++placesLeft;
  placesLeftOut_.Note(number, placesLeft);

  if (country == nullptr) {
    unknown_.Note(number);
    AddLine(written, LineKind::Country, true);
  } else if (country != &home_) {
    AddLine(PrintedName(*country).view(), LineKind::Country, true);
  }

  // Five lines at most: the second street line joins the first, then the
  // company the name; a line that still does not fit is left out, a state
  // on a line of its own first.
  const auto join = [&](LineKind first, LineKind second) {
    if (count_ <= kLinesKept) return;
    for (size_t i = 0; i + 1 < count_; ++i) {
      if (At(i).kind != first || At(i + 1).kind != second) continue;
      At(i).text.Append(std::string_view(", "));
      At(i).text.Append(At(i + 1).text);
      At(i).kind = second;
      At(i).composed = true;
      EraseLine(i + 1);
      return;
    }
  };
  join(LineKind::Street, LineKind::Street);
  join(LineKind::Company, LineKind::Name);
  while (count_ > kLinesKept) {
    size_t at = 0;
    for (size_t i = 0; i < count_; ++i)
      if (At(i).kind == LineKind::StateOnly) {
        at = i;
        break;
      }
    EraseLine(at);
    leftOut_.Note(number);
  }
  for (size_t i = 0; i < count_; ++i) {
    Line& line = At(i);
    if (line.text.size() <= kLineWidth) continue;
    if (line.composed) cut_.Note(number);
    if (line.kind == LineKind::Country) line.text.Truncate(kLineWidth);
  }

  // From the bottom up: values 4, 3, 2, 9 (the name's three values when it
  // is the name line), 1. The lines are copies, so the values can go.
  constexpr int kSlots[kLinesKept] = {kCompany, kGivenName, kStreet, kStreet2, kCity};
  const size_t first = kLinesKept - count_;
  const bool nameKept =
      first <= 1 && At(1 - first).kind == LineKind::Name && !At(1 - first).composed;
  for (const int v : {kCompany, kStreet, kStreet2, kCity, kState, kPostalCode})
    record[v - 1].clear();
  if (!nameKept)
    for (const int v : {kMiddleName, kFamilyName, kGivenName}) record[v - 1].clear();
  for (size_t i = 0; i < count_; ++i) {
    const int slot = kSlots[first + i];
    if (slot != kGivenName || !nameKept) record[slot - 1] = At(i).text;
  }
  return true;
}

void CountryLayout::NoteCounts(OptionRun& run) const {
  run.abroad = static_cast<uint32_t>(laidOut_.n);
  run.unknownCountries = static_cast<uint32_t>(unknown_.n);
  run.placesLeftOut = static_cast<uint32_t>(placesLeftOut_.n);
  run.linesLeftOut = static_cast<uint32_t>(leftOut_.n);
  run.linesCut = static_cast<uint32_t>(cut_.n);
}

std::vector<std::string> CountryLayout::CountRows(std::string_view unit) const {
  std::vector<std::string> rows;
  const auto row = [&](const Count& count, std::string_view words) {
    if (count.n == 0) return;
    rows.push_back(NumberText(count.n).str() + std::string(words) +
                   " (FIRST: " + std::string(unit) + " " + NumberText(count.first).str() + ")");
  };
  if (laidOut_.n > 0)
    rows.push_back(NumberText(laidOut_.n).str() +
                   " RECORDS OUTSIDE THE US IN THEIR COUNTRY'S ORDER");
  row(unknown_, " COUNTRIES NOT KNOWN, PRINTED AS WRITTEN");
  row(placesLeftOut_, " STATES, CITIES OR CODES LEFT OUT, UNUSED IN THEIR COUNTRY");
  row(leftOut_, " ADDRESS LINES LEFT OUT: MORE THAN FIVE");
  row(cut_, " ADDRESS LINES CUT TO 41 CHARACTERS");
  return rows;
}

}  // namespace pt
