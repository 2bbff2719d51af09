#pragma once
// Rows of a Google Contacts export for the benchmarks, in mixed scripts or
// in plain ASCII.
#include <filesystem>
#include <fstream>
#include <string>

namespace pt {

// A Google Contacts export (its current header), the cells of row r in
// mixed scripts or in ASCII letters of about the same length.
// distinct: every row's family name a word of its own, which no word kept
// from an earlier row spells.
inline void WriteGoogleExport(const std::filesystem::path& file, int rows, bool mixed,
                              bool distinct) {
  std::string csv =
      "First Name,Middle Name,Last Name,Phonetic First Name,Phonetic Middle Name,"
      "Phonetic Last Name,Name Prefix,Name Suffix,Nickname,File As,Organization Name,"
      "Organization Title,Organization Department,Birthday,Notes,Photo,Labels,"
      "E-mail 1 - Label,E-mail 1 - Value,Phone 1 - Label,Phone 1 - Value,Address 1 - Label,"
      "Address 1 - Formatted,Address 1 - Street,Address 1 - City,Address 1 - PO Box,"
      "Address 1 - Region,Address 1 - Postal Code,Address 1 - Country,"
      "Address 1 - Extended Address\r\n";
  struct Person {
    const char *first, *last, *street, *city, *country;
  };
  // clang-format off
  static const Person kMixed[] = {
      {"J\xC3\xBCrgen", "M\xC3\xBCller", "K\xC3\xB6nigstra\xC3\x9F" "e 5", "K\xC3\xB6ln", "Deutschland"},
      {"\xCE\x9D\xCE\xAF\xCE\xBA\xCE\xBF\xCF\x82", "\xCE\xA0\xCE\xB1\xCF\x80\xCE\xAC\xCF\x82",
       "\xCE\x9F\xCE\xB4\xCF\x8C\xCF\x82 \xCE\xA3\xCF\x84\xCE\xB1\xCE\xB4\xCE\xAF\xCE\xBF\xCF\x85 3",
       "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1", "Greece"},
      {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", "\xD0\x9F\xD0\xB5\xD1\x82\xD1\x80\xD0\xBE\xD0\xB2",
       "\xD1\x83\xD0\xBB. \xD0\x9B\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xBD\xD0\xB0 7",
       "\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0", "Russia"},
      {"Jos\xC3\xA9", "N\xC3\xBA\xC3\xB1\x65z", "Calle Mayor 12", "Le\xC3\xB3n", "Espa\xC3\xB1\x61"},
      {"\xE6\x9D\x8E", "\xE7\x8E\x8B", "\xE9\x95\xBF\xE5\xAE\x89\xE8\xA1\x97 1",
       "\xE5\x8C\x97\xE4\xBA\xAC", "China"},
      {"Ann", "Lee", "12 Elm Street", "Portland", "United States"},
  };
  static const Person kAscii[] = {
      {"Juergen", "Mueller", "Koenigstrasse 5", "Koeln", "Deutschland"},
      {"Nikos", "Papas", "Odos Stadiou 3", "Athina", "Greece"},
      {"Ivan", "Petrov", "ul. Lenina 7", "Moskva", "Russia"},
      {"Jose", "Nunez", "Calle Mayor 12", "Leon", "Espana"},
      {"Li", "Wang", "Changan Jie 1", "Beijing", "China"},
      {"Ann", "Lee", "12 Elm Street", "Portland", "United States"},
  };
  // clang-format on
  for (int r = 1; r <= rows; ++r) {
    const Person& p = (mixed ? kMixed : kAscii)[r % 6];
    std::string last = p.last;
    // Four more letters counting r in base 16: Greek, Cyrillic or ASCII ones.
    for (int k = 0, n = r; distinct && k < 4; ++k, n /= 16) {
      const int digit = n % 16;
      if (!mixed || r % 6 == 0 || r % 6 >= 3)
        last += static_cast<char>('a' + digit);
      else if (r % 6 == 1)
        last += std::string("\xCE") + static_cast<char>(0xB1 + digit);  // α...
      else
        last += std::string("\xD0") + static_cast<char>(0xB0 + digit);  // а...
    }
    csv += std::string(p.first) + ",," + last + ",,,,,,,,Firm " + std::to_string(r % 97) +
           ",,,,,,* myContacts,* Home,x" + std::to_string(r) +
           "@example.com,Mobile,555-0100,Home,," + p.street + "," + p.city + ",,," +
           std::to_string(10000 + r % 90000) + "," + p.country + ",\r\n";
  }
  std::ofstream(file, std::ios::binary) << csv;
}

}  // namespace pt
