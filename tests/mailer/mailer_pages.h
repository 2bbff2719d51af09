#pragma once
// A recognisable template and the pages a generation run must write from it,
// worked out from the template's layout (page, line, column) rather than from
// the generator's image positions.
#include <array>
#include <string>
#include <vector>

namespace pt::mailer_pages {

inline constexpr int kPageBytes = 4698;
inline constexpr int kTemplateBytes = 7 * kPageBytes;
inline constexpr int kPlaceWidth = 41;

using Address = std::array<std::string, 5>;

// 406 lines of 79 characters and CR LF: each line names its page and line,
// and is filled with a letter of its own so a shifted byte shows.
inline std::string Template() {
  std::string t;
  for (int page = 1; page <= 7; ++page)
    for (int line = 1; line <= 58; ++line) {
      std::string text = "P" + std::to_string(page) + "L" + std::to_string(line) + ":";
      text.resize(79, static_cast<char>('a' + (page * 58 + line) % 26));
      t += text + "\r\n";
    }
  return t;
}

// The template the run tests read.
inline const std::string kTem = Template();

// Pages first..first+count-1 of the template with the address printed into
// their places: the non-empty lines from the top, the rest of the place blank.
inline std::string Pages(const std::string& tem, int first, int count, const Address& address) {
  struct Place {
    int page, line;
  };
  static constexpr Place kPlaces[] = {{1, 42}, {2, 6}, {2, 33}, {3, 11}, {4, 11}};
  std::vector<std::string> shown;
  for (const std::string& line : address)
    if (!line.empty()) shown.push_back(line);
  shown.resize(5);
  for (std::string& line : shown) line.resize(kPlaceWidth, ' ');

  std::string pages = tem.substr(static_cast<size_t>(kPageBytes) * (first - 1),
                                 static_cast<size_t>(kPageBytes) * count);
  for (const Place& place : kPlaces) {
    if (place.page < first || place.page >= first + count) continue;
    const size_t at =
        static_cast<size_t>(kPageBytes) * (place.page - first) + 81 * (place.line - 1) + 12;
    for (int i = 0; i < 5; ++i) pages.replace(at + 81 * i, kPlaceWidth, shown[i]);
  }
  return pages;
}

// A summary page (5, 6 or 7), unchanged.
inline std::string Page(const std::string& tem, int page) {
  return tem.substr(static_cast<size_t>(kPageBytes) * (page - 1), kPageBytes);
}

// Two record lines and their address blocks: a long US address, and a short
// one without a name line.
inline const std::string kLongRecord =
    "C1 C2 C3 12345 NY ALBANY 1_MAIN_ST SUITE_2 JOHN_DOE ~ ACME DR C13 C14";
inline const Address kLongAddress = {"JOHN DOE ", "DR ACME ", "SUITE 2 ", "1 MAIN ST ",
                                     "ALBANY  NY 12345 USA"};
inline const std::string kShortRecord = "C1 C2 C3 K1A0B1 ON OTTAWA 2_RUE ~ ~ ~ ~ ~";
inline const Address kShortAddress = {"", "", "", "2 RUE ", "OTTAWA  ON K1A0B1 "};

}  // namespace pt::mailer_pages
