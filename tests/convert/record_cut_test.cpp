// Records whose split form still has a line too long for the editor: the
// line is cut to 253 characters, and the address block and the sort key
// come out as they would from the values uncut.
#include <string>
#include <vector>

#include "convert_fixture.h"
#include "mailer/mailer.h"

namespace pt {
namespace {

using RecordCutTest = ConvertTest;

// The value written as field n of a record line, n from 1 to 12.
constexpr int kFieldValue[13] = {0, 17, 15, 18, 6, 5, 4, 3, 2, 1, 8, 7, 9};
// The fields each of the five address lines is made of.
const std::vector<std::vector<int>> kLineFields = {{9}, {12, 11, 10}, {8}, {7}, {6, 5, 4}};

std::vector<std::string> LinesOf(const std::string& file) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < file.size();) {
    const size_t end = file.find("\r\n", at);
    lines.push_back(file.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

class AddressOf {
 public:
  // The address block of a record line.
  std::array<std::string, 5> FromLine(const std::string& line) {
    const AddressBlock address = AssembleAddress(Text(line));
    std::array<std::string, 5> lines;
    for (int i = 0; i < 5; ++i) lines[i] = address[i].str();
    return lines;
  }
  // The address block the values make, whatever their length: each address
  // line from a record line that holds only its own fields.
  std::array<std::string, 5> FromValues(const ListRecord& r) {
    std::array<std::string, 5> lines;
    for (size_t i = 0; i < kLineFields.size(); ++i) {
      std::string line = "*";
      for (int n = 1; n <= 12; ++n) {
        bool own = false;
        for (int f : kLineFields[i]) own = own || f == n;
        line += " " + (own ? r[kFieldValue[n] - 1].str() : std::string("X"));
      }
      lines[i] = FromLine(line)[i];
    }
    return lines;
  }
};

std::string Word(const std::string& line, int n) {
  size_t at = 0;
  for (int k = 0; k < n; ++k) at = line.find(' ', at) + 1;
  return line.substr(at, line.find(' ', at) - at);
}

TEST_F(RecordCutTest, TooLongLinesAreCutWithoutChangingWhatIsPrinted) {
  struct Case {
    const char* what;
    RecordLayout layout;
    std::vector<std::pair<int, std::string>> values;      // value number, text; the rest "X"
    uint32_t cut;                                         // values cut
    std::vector<int> intact;                              // values written whole
    std::vector<std::pair<int, std::string>> exact = {};  // field, word written
  };
  auto n = [](int count, char c) { return std::string(static_cast<size_t>(count), c); };
  const Case cases[] = {
      {"nine printed values of 30 to 38 characters: the unprinted tails of fields 11 and 10",
       RecordLayout::List,
       {{1, n(30, 'A')},
        {2, n(31, 'B')},
        {3, n(32, 'C')},
        {4, n(33, 'D')},
        {5, n(34, 'E')},
        {6, n(35, '1')},
        {7, n(36, 'G')},
        {8, n(37, 'H')},
        {9, n(38, 'I')}},
       2,
       {1, 2, 3, 4, 5, 6, 9, 17, 15, 18},
       {{11, "GG"}, {10, "HH"}}},
      {"every printed tail cut: the state code keeps 2 characters, the postal code 5; then "
       "fields 3 and 2",
       RecordLayout::List,
       {{4, n(60, 'P')},
        {5, "NY" + n(58, 'S')},
        {6, "12345" + n(55, '9')},
        {1, n(60, 'A')},
        {2, n(60, 'B')},
        {3, n(60, 'C')},
        {17, n(60, 'K')},
        {15, n(60, 'L')},
        {18, n(60, 'M')}},
       8,
       {17},
       {{6, n(41, 'P')}, {5, "NY"}, {4, "12345"}, {9, n(41, 'A')}}},
      {"a US address with long lines 1, 3 and 4 keeps its USA",
       RecordLayout::Dbase,
       {{4, "SALEM"},
        {5, "OR"},
        {6, "97301"},
        {1, n(150, 'A')},
        {2, n(150, 'B')},
        {3, n(150, 'C')}},
       3,
       {4, 5, 6, 17, 15, 18}},
      {"long carried values of the first line: from field 3 backwards",
       RecordLayout::List,
       {{17, n(120, 'K')}, {15, n(120, 'L')}, {18, n(120, 'M')}},
       2,
       {17}},
      {"long carried values of the second line: from its last backwards",
       RecordLayout::List,
       {{10, n(60, 'a')},
        {11, n(60, 'b')},
        {12, n(60, 'c')},
        {13, n(60, 'd')},
        {14, n(60, 'e')},
        {19, n(60, 'f')},
        {20, n(60, 'g')}},
       3,
       {10, 11, 12, 13}},
      {"the dBase layout's second line, value 16 included",
       RecordLayout::Dbase,
       {{10, n(60, 'a')},
        {16, n(60, 'p')},
        {11, n(60, 'b')},
        {12, n(60, 'c')},
        {13, n(60, 'd')},
        {14, n(60, 'e')},
        {19, n(60, 'f')},
        {20, n(60, 'g')}},
       4,
       {10, 16, 11, 12}},
      {"a split record whose lines fit is written as it stands",
       RecordLayout::List,
       {{17, n(120, 'K')}, {10, n(120, 'a')}},
       0,
       {17, 10}},
  };
  AddressOf address;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListRecord r;
    for (Text& v : r) v = "X";
    for (const auto& [value, text] : c.values) r[value - 1] = Text(text);
    AddressOutput out;
    ASSERT_EQ(out.files.TextOutputFile.Create(platform, Text("C:\\OUT.ADR"), CreateMode::Exclusive,
                                              kConvertBufferSize),
              kOk);
    ASSERT_EQ(WriteListRecord(p, out, r, c.layout), kOk);
    ASSERT_EQ(out.files.TextOutputFile.Close(), kOk);
    const std::string file = platform.FileContents("C:\\OUT.ADR");
    platform.RemoveFile("C:\\OUT.ADR");

    EXPECT_EQ(out.BytesInFile, file.size());
    EXPECT_EQ(out.valuesCut, c.cut);
    const std::vector<std::string> lines = LinesOf(file);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 2), "* ");
    // A line that had to be cut is cut no further than 253 characters.
    for (size_t i = 0; i < 2; ++i) EXPECT_LE(lines[i].size(), 253u) << i;
    if (c.cut > 0) {
      EXPECT_TRUE(lines[0].size() == 253u || lines[1].size() == 253u);
    }

    EXPECT_EQ(address.FromLine(lines[0]), address.FromValues(r));
    // The sort key: five characters of the postal code, two of the state.
    EXPECT_EQ(Word(lines[0], 4).substr(0, 5), r[5].str().substr(0, 5));
    EXPECT_EQ(Word(lines[0], 5).substr(0, 2), r[4].str().substr(0, 2));
    // Every value keeps at least its first character, so fields keep their
    // numbers, and those not cut stand whole.
    const std::string both = lines[0] + " " + lines[1].substr(2);
    for (int field = 1; field <= 12; ++field)
      EXPECT_EQ(Word(both, field)[0], r[kFieldValue[field] - 1][0]) << field;
    for (const auto& [field, word] : c.exact) EXPECT_EQ(Word(lines[0], field), word) << field;
    for (int value : c.intact)
      EXPECT_NE((" " + both + " ").find(" " + r[value - 1].str() + " "), std::string::npos)
          << value;
  }
}

}  // namespace
}  // namespace pt
