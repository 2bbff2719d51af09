// The mapping screen's rows of the address places, and the walk through
// them that lets the user choose other columns: each place in turn on the
// question's row, its column shown, a column's number typed.
#include <optional>
#include <vector>

#include "convert/delimited_file.h"

namespace pt {

namespace {

constexpr size_t kScreenWidth = 79, kLabelWidth = 22;
constexpr std::string_view kColumnQuestion = "  Column [cr]|n? ";

size_t DigitsOf(uint32_t n) {
  size_t digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}

// Digits, backspace and Enter, as the option's other numbers are typed;
// every other key passes (Esc and ^U too). Nothing for Enter alone.
std::optional<uint32_t> EnterColumnNumber(Program& p, size_t maxDigits) {
  std::string digits;
  for (;;) {
    const Key key = ReadKey(p);
    if (key.IsExtended() || key.IsCharacter()) continue;
    if (key.code == kBs) {
      if (!digits.empty()) {
        digits.pop_back();
        Write(p, "\b \b");
      }
    } else if (key.code == kCr) {
      if (digits.empty()) return std::nullopt;
      uint32_t n = 0;
      for (const char d : digits) n = n * 10 + static_cast<uint32_t>(d - '0');
      return n;
    } else if (key.code >= '0' && key.code <= '9' && digits.size() < maxDigits) {
      digits += static_cast<char>(key.code);
      WriteChar(p, key.code);
    }
  }
}

// CR, a blank row and CR on row of the full screen.
void EmptyRow(Program& p, int row) {
  GotoXY(p, 1, row);
  BlankRow(p);
}

}  // namespace

std::string MappedPlaceRow(const ColumnMapping& mapping, const MappedPlace& place, uint32_t group,
                           size_t width, bool withPoBox) {
  std::string row(place.label);
  row.resize(kLabelWidth, ' ');
  // Line 4 may join several street lines, and the PO box after them: each
  // column that feeds it is shown.
  std::vector<const ColumnMapping::Column*> feeding;
  const bool grouped = IsAddressGroupValue(place.value);
  for (const ColumnMapping::Column& c : mapping.mapped)
    if (c.value == place.value && (!grouped || c.group == group)) feeding.push_back(&c);
  if (withPoBox && place.value == 3)
    if (const ColumnMapping::Column* box = mapping.ColumnOf(kPoBoxValue, group))
      feeding.push_back(box);
  if (feeding.empty()) return row + "(no column)";
  if (feeding.size() == 1) {
    const ColumnMapping::Column* c = feeding.front();
    row += std::to_string(c->column + 1) + " ";
    std::string name = "\"" + c->name.str() + "\"";
    if (row.size() + name.size() > width) name = name.substr(0, width - row.size() - 4) + "...\"";
    return row + name;
  }
  const char* sep = "";
  for (const ColumnMapping::Column* c : feeding) {
    row += sep + std::to_string(c->column + 1) + " \"" + c->name.str() + "\"";
    sep = ", ";
  }
  if (row.size() > width) row = row.substr(0, width - 3) + "...";
  return row;
}

void WalkMappedPlaces(Program& p, ColumnMapping& mapping, int row) {
  // The places of the group the screen shows, whatever the choices make of it.
  const uint32_t group = mapping.ShownGroup();
  const size_t maxDigits = DigitsOf(mapping.columnCount);
  EmptyRow(p, row - 1);
  std::string advice = "{the number of a column, 1 to " + std::to_string(mapping.columnCount) +
                       " (0: none); enter alone keeps the one shown}";
  Write(p, advice.substr(0, kScreenWidth));
  for (const MappedPlace& place : MappedPlaces) {
    for (;;) {
      EmptyRow(p, row);
      Write(p, MappedPlaceRow(mapping, place, group,
                              kScreenWidth - kColumnQuestion.size() - maxDigits, true));
      Write(p, kColumnQuestion);
      const std::optional<uint32_t> number = EnterColumnNumber(p, maxDigits);
      if (!number) break;
      if (*number <= mapping.columnCount) {
        // Line 4's number stands for every column shown for it, the PO box too.
        if (place.value == 3) mapping.ChooseColumn(kPoBoxValue, group, std::nullopt);
        mapping.ChooseColumn(place.value, group,
                             *number == 0 ? std::nullopt : std::optional<uint32_t>(*number - 1));
        break;
      }
      // Past the last column: the place is asked again.
      p.platform.Beep();
    }
  }
}

}  // namespace pt
