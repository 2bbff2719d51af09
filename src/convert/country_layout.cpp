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

enum class LineKind { Company, Name, Street, Place, StateOnly, Country };

struct Line {
  std::string text;
  LineKind kind;
  bool composed = false;  // joined or made of several values: counted when cut
};

// One of the country's place lines ("P C", "C S P", "C - S"): the values
// it names, with the signs between those that are there.
std::string PlaceLine(std::string_view pattern, const ListRecord& record, bool& stateOnly,
                      int& parts, bool (&placed)[3]) {
  std::string line, sign;
  stateOnly = true;
  parts = 0;
  for (const char c : pattern) {
    const int value = c == 'P' ? kPostalCode : c == 'C' ? kCity : c == 'S' ? kState : 0;
    if (value == 0) {
      sign += c;
      continue;
    }
    placed[c == 'P' ? 0 : c == 'C' ? 1 : 2] = true;
    const std::string_view part = Trimmed(record[value - 1]);
    if (!part.empty()) {
      if (!line.empty()) line += sign;
      line += part;
      ++parts;
      if (value != kState) stateOnly = false;
    }
    sign.clear();
  }
  return line;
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

bool CountryLayout::LayOut(ListRecord& record, long number) {
  const std::string_view written = Trimmed(record[kCountry - 1]);
  const CountryRow* country = written.empty() ? &home_ : FindCountry(written);
  if (country != nullptr && IsUnitedStates(*country)) return false;
  laidOut_.Note(number);

  std::vector<Line> lines;
  const auto add = [&](std::string_view text, LineKind kind, bool composed = false) {
    if (!text.empty()) lines.push_back({std::string(text), kind, composed});
  };
  add(Trimmed(record[kCompany - 1]), LineKind::Company);
  std::string name;
  for (const int v : {kGivenName, kMiddleName, kFamilyName}) {
    const std::string_view part = Trimmed(record[v - 1]);
    if (part.empty()) continue;
    if (!name.empty()) name += ' ';
    name += part;
  }
  add(name, LineKind::Name);
  add(Trimmed(record[kStreet - 1]), LineKind::Street);
  add(Trimmed(record[kStreet2 - 1]), LineKind::Street);

  const std::string_view order =
      country == nullptr || country->places.empty() ? kGenericPlaces : country->places;
  bool placed[3] = {false, false, false};
  for (size_t at = 0; at <= order.size();) {
    size_t end = order.find('|', at);
    if (end == std::string_view::npos) end = order.size();
    bool stateOnly = false;
    int parts = 0;
    const std::string line =
        PlaceLine(order.substr(at, end - at), record, stateOnly, parts, placed);
    add(line, stateOnly ? LineKind::StateOnly : LineKind::Place, parts > 1);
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
    add(written, LineKind::Country, true);
  } else if (country != &home_) {
    add(PrintedName(*country).view(), LineKind::Country, true);
  }

  // Five lines at most: the second street line joins the first, then the
  // company the name; a line that still does not fit is left out, a state
  // on a line of its own first.
  const auto join = [&](LineKind first, LineKind second) {
    if (lines.size() <= kLinesKept) return;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
      if (lines[i].kind != first || lines[i + 1].kind != second) continue;
      lines[i].text += ", " + lines[i + 1].text;
      lines[i].kind = second == LineKind::Name ? LineKind::Name : first;
      lines[i].composed = true;
      lines.erase(lines.begin() + static_cast<long>(i) + 1);
      return;
    }
  };
  join(LineKind::Street, LineKind::Street);
  join(LineKind::Company, LineKind::Name);
  while (lines.size() > kLinesKept) {
    const auto state = std::find_if(lines.begin(), lines.end(),
                                    [](const Line& l) { return l.kind == LineKind::StateOnly; });
    lines.erase(state != lines.end() ? state : lines.begin());
    leftOut_.Note(number);
  }
  for (Line& line : lines) {
    if (line.text.size() <= kLineWidth) continue;
    if (line.composed) cut_.Note(number);
    if (line.kind == LineKind::Country) line.text.resize(kLineWidth);
  }

  // From the bottom up: values 4, 3, 2, 9 (the name's three values when it
  // is the name line), 1.
  const Text given = record[kGivenName - 1], middle = record[kMiddleName - 1],
             family = record[kFamilyName - 1];
  for (const int v : {kCompany, kStreet, kStreet2, kCity, kState, kPostalCode, kMiddleName,
                      kFamilyName, kGivenName})
    record[v - 1].clear();
  constexpr int kSlots[kLinesKept] = {kCompany, kGivenName, kStreet, kStreet2, kCity};
  const size_t first = kLinesKept - lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    const int slot = kSlots[first + i];
    const Line& line = lines[i];
    if (slot == kGivenName && line.kind == LineKind::Name && !line.composed) {
      record[kGivenName - 1] = given;
      record[kMiddleName - 1] = middle;
      record[kFamilyName - 1] = family;
    } else {
      record[slot - 1] = Text(std::string_view(line.text));
    }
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
