#pragma once
// The countries a spreadsheet's or an address book's records are addressed
// to: recognised by their codes and names, each with the order of its place
// lines, and the user's own country. A record of another country than the
// United States is laid out in its country's order within the five address
// lines; a US record stays in the US form the address block prints.
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "convert/convert.h"
#include "convert/country_table.h"
#include "convert/delimited_file.h"

namespace pt {

class UserSettings;
struct SettingRefusal;

// The country a value names: a two- or three-letter code, a name, common
// name or official name in English, German, French, Spanish or Italian, in
// any case and with or without its accents (the value in code page 437, as
// ValueMaker makes it); nullptr for none.
const CountryRow* FindCountry(std::string_view name);
// The United States and the territories whose addresses are US addresses
// (PR, VI, GU, AS, MP).
bool IsUnitedStates(const CountryRow& country);

// The user's own country: the home-country setting (a code or a name),
// else the territory XX of the first of LC_ALL, LC_ADDRESS and LANG that is
// set in the form ll_XX (no locale data is read), else the United States.
// False with the refusal when the setting names no country.
bool FindHomeCountry(Platform& platform, const UserSettings& settings, const CountryRow*& home,
                     SettingRefusal& refusal);

// Lays records out for their countries, and counts what the notice says.
class CountryLayout {
 public:
  explicit CountryLayout(const CountryRow& home) : home_(home) {}

  // The record's country is value 20 (blank: the user's own). A record of
  // another country than the United States gets the lines company, name,
  // street lines, the country's place lines and (when it is not the user's
  // own) the country line, at most five, from the bottom up in values 4,
  // 3, 2, 9 (7 and 8 empty) and 1, values 5 and 6 empty; true then. A US
  // record stays as it is but for its country value, which is emptied
  // (false). number: its row's, for the notice.
  bool LayOut(ListRecord& record, long number);

  // The notice's rows of what was counted, each one text (unit: "ROW").
  std::vector<std::string> CountRows(std::string_view unit) const;
  // The same counts for a scripted run's totals.
  void NoteCounts(OptionRun& run) const;

 private:
  struct Count {
    long n = 0, first = 0;
    void Note(long number, long more = 1) {
      if (more > 0 && n == 0) first = number;
      n += more;
    }
  };
  enum class LineKind { Company, Name, Street, Place, StateOnly, Country };
  struct Line {
    Text text;
    LineKind kind = LineKind::Company;
    bool composed = false;  // joined or of several values: counted when cut
  };
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  static constexpr size_t kCountriesKept = 1024;

  const Text& PrintedName(const CountryRow& country);
  const CountryRow* Find(std::string_view written);
  // The lines are kept from record to record.
  Line& NextLine(LineKind kind, bool composed);
  void AddLine(std::string_view text, LineKind kind, bool composed = false);
  void EraseLine(size_t at);
  Line& At(size_t i) { return lines_[order_[i]]; }

  const CountryRow& home_;
  ValueMaker maker_;
  std::vector<Text> names_ = std::vector<Text>(std::size(kCountryRows));
  std::unordered_map<std::string, const CountryRow*, TextHash, std::equal_to<>> found_;
  std::vector<Line> lines_;
  std::array<uint8_t, 16> order_{};  // of the lines not left out
  size_t count_ = 0;
  Count laidOut_, unknown_, leftOut_, placesLeftOut_, cut_;
};

}  // namespace pt
