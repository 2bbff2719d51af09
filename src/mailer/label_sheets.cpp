// The sheets of address labels: geometry from gLabels' templates, made into
// label_sheet_table.h by tools/label-sheets.py.
#include <array>

#include "mailer/mailer.h"

namespace pt {

namespace {

constexpr LabelSheet kSheets[] = {
#include "mailer/label_sheet_table.h"
};

}  // namespace

const LabelSheet* FindLabelSheet(std::string_view part) {
  for (const LabelSheet& sheet : kSheets) {
    if (sheet.part.size() != part.size()) continue;
    bool same = true;
    for (size_t i = 0; i < part.size() && same; ++i)
      same = UpperCaseChar(static_cast<Byte>(part[i])) == static_cast<Byte>(sheet.part[i]);
    if (same) return &sheet;
  }
  return nullptr;
}

std::string LabelSheetList() {
  std::string list;
  for (const LabelSheet& sheet : kSheets)
    list += (list.empty() ? "" : ", ") + std::string(sheet.part);
  return list;
}

LabelPlace PlaceOfLabel(const LabelSheet& sheet, int index) {
  const int column = index % sheet.across, row = index / sheet.across;
  return {sheet.left + column * sheet.pitchAcross, sheet.top + row * sheet.pitchDown};
}

double LabelFontSize(const LabelSheet& sheet, double advance) {
  const double width = sheet.labelWidth - 2 * sheet.margin;
  const double height = sheet.labelHeight - 2 * sheet.margin;
  return std::min(width / (FieldWidth * advance),
                  height / (kAddressPlaceLines * kLabelLineSpacing));
}

}  // namespace pt
