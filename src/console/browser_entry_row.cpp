#include "console/browser.h"
#include "console/console.h"

namespace pt {

namespace {

// A packed month field can hold 0 and 13-15; those get a placeholder rather
// than a name from past the table's end.
std::string_view MonthText(unsigned month) {
  if (month < 1 || month > MonthNames.size()) return "???";
  return MonthNames[month - 1];
}

Text TwoDigits(unsigned n) {
  Text t;
  if (n < 10) t += '0';
  t += NumberText(static_cast<long>(n));
  return t;
}

}  // namespace

Text DirEntryRow(const DirEntry& entry) {
  const bool isDirectory = (entry.attributes & kAttrDirectory) != 0;
  const bool isVolumeLabel = (entry.attributes & kAttrVolumeLabel) != 0;
  const unsigned date = entry.time >> 16;
  const unsigned time = entry.time & 0xFFFF;

  Text row = entry.name;
  if (isDirectory) row += "\\";
  row += "  ";
  if (!isDirectory && !isVolumeLabel) {
    row += NumberText(entry.size);
    row += "  ";
  }
  row += NumberText(date & 0x1F);
  row += "-";
  row += MonthText((date >> 5) & 0x0F);
  row += "-";
  row += NumberText(1980 + (date >> 9));
  row += "  ";
  row += NumberText(time >> 11);
  row += ".";
  row += TwoDigits((time >> 5) & 0x3F);
  row += ".";
  row += TwoDigits((time & 0x1F) * 2);
  row += "  ";

  static constexpr struct {
    Byte bit;
    std::string_view word;
  } kWords[] = {{kAttrReadOnly, "RDONLY "},
                {kAttrHidden, "HIDN "},
                {kAttrSystem, "SYS "},
                {kAttrVolumeLabel, "VOLBL "},
                {kAttrArchive, "ARCHIVE "}};
  for (const auto& w : kWords)
    if (entry.attributes & w.bit) row += w.word;
  return row;
}

}  // namespace pt
