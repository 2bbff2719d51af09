// The key of a record line and the order the key list gives.
#include <gtest/gtest.h>

#include <list>
#include <random>
#include <string>
#include <vector>

#include "address_record/address_record.h"
#include "sort/sort.h"

namespace pt {
namespace {

TEST(SortKey, IsPostalCodeThenStateCodeAsTheFieldReaderGivesThem) {
  struct Case {
    const char* line;
    const char* key;
  };
  const Case cases[] = {
      {"  A B C 12345 CA NAME", "12345CA"},
      {"* A B C 12345 CA NAME", "12345CA"},
      {"-A B C 12345 CA NAME", "CA NA"},            // a word in column 1 is field 0
      {"  A B C 123456789 CALIF NAME", "12345CA"},  // first 5 and first 2
      {"  A B C 123 CA NAME", "123 CA"},            // a short code keeps its space
      {"  A B C 12345 C NAME", "12345C "},
      {"  A B C ~ CA NAME", "CA"},  // an empty postal code leaves nothing
      {"  A B C ~ ~ NAME", ""},
      {"  a b c 1_3 ny x", "1 3 NY"},  // "_" is a space, upper case
      {"  A B", ""},                   // no fields 4 and 5
      {"X", ""},
      {"  A  B   C 12345    CA", "12345CA"},  // runs of spaces separate once
  };
  for (const Case& c : cases) EXPECT_EQ(SortKeyOf(Text(c.line)).AsText().str(), c.key) << c.line;
}

// Lines of random words, marks and spaces: the key is always the first five
// characters of field 4 and two of field 5 as the field reader shows them
// with column 1 taken for the mark.
TEST(SortKey, IsWhatTheFieldReaderShowsForAnyLine) {
  const char pieces[] = {' ', ' ', ' ', 'a', 'Z', '_', '~', '1', '9', '!', '#', '\xE9', '\0'};
  uint32_t seed = 12345;
  for (int round = 0; round < 3000; ++round) {
    std::string line;
    const int length = static_cast<int>((seed = seed * 1103515245 + 12345) >> 16) % 60;
    for (int i = 0; i < length; ++i)
      line += pieces[((seed = seed * 1103515245 + 12345) >> 16) % sizeof pieces];
    Text marked(line);
    if (!marked.empty()) marked[0] = '*';
    const std::string expected =
        GetField(marked, 4).str().substr(0, 5) + GetField(marked, 5).str().substr(0, 2);
    EXPECT_EQ(SortKeyOf(Text(line)).AsText().str(), expected) << '"' << line << '"';
  }
}

TEST(SortKey, ComparesAsBytesWithAPrefixTheSmaller) {
  auto key = [](const char* postal) {
    return SortKeyOf(Text(std::string("  A B C ") + postal + " ~"));
  };
  EXPECT_TRUE(key("1234") < key("12345"));                           // "1234 " < "12345"
  EXPECT_TRUE(key("99999") < SortKeyOf(Text("  A B C ~ AK")));       // digits before letters
  EXPECT_TRUE(key("\x80") < key("\xFF") && key("Z") < key("\x80"));  // bytes unsigned
}

// Keys of every length, zero bytes among them, come out of the list as the
// byte comparison orders them.
TEST(KeyList, OrdersKeysOfDifferentLengthsAsTheyCompare) {
  using namespace std::string_literals;
  const std::vector<std::string> expected = {
      ""s,     "\0"s,     "A"s,     "A\0"s, "AB"s,
      "AB\0"s, "AB\x01"s, "A\xFF"s, "B"s,   "\xFF\xFF\xFF\xFF\xFF\xFF\xFF"s};
  KeyList list;
  for (size_t i = 0; i < expected.size(); ++i) {
    const std::string& k = expected[(i * 7) % expected.size()];  // out of order
    KeyNode node;
    std::copy(k.begin(), k.end(), node.key.bytes.begin());
    node.key.length = static_cast<uint8_t>(k.size());
    ASSERT_TRUE(list.Insert(node));
  }
  std::vector<std::string> got;
  for (const KeyNode& n : list.InOrder()) got.push_back(n.key.AsText().str());
  EXPECT_EQ(got, expected);
  for (size_t i = 1; i < expected.size(); ++i) {
    SortKey a, b;
    a.length = static_cast<uint8_t>(expected[i - 1].size());
    b.length = static_cast<uint8_t>(expected[i].size());
    std::copy(expected[i - 1].begin(), expected[i - 1].end(), a.bytes.begin());
    std::copy(expected[i].begin(), expected[i].end(), b.bytes.begin());
    EXPECT_LT(Compare(a, b), 0) << i;
  }
}

// The order of records with their keys given by letters: each string is the
// keys in reading order; the result lists reading positions in list order.
std::vector<int> OrderOf(const std::string& keys) {
  KeyList list;
  for (size_t i = 0; i < keys.size(); ++i) {
    KeyNode node;
    node.key.bytes[0] = static_cast<Byte>(keys[i]);
    node.key.length = 1;
    node.lineNumber = static_cast<uint32_t>(i + 1);
    EXPECT_TRUE(list.Insert(node));
  }
  std::vector<int> order;
  for (const KeyNode& n : list.InOrder()) order.push_back(static_cast<int>(n.lineNumber));
  return order;
}

TEST(KeyList, OrdersEqualKeysAsInsertionIntoASortedListDoes) {
  struct Case {
    const char* what;
    const char* keys;
    std::vector<int> order;
  };
  const Case cases[] = {
      {"already in order", "abc", {1, 2, 3}},
      {"reverse order", "cba", {3, 2, 1}},
      {"equal to the head goes first", "bcb", {3, 1, 2}},
      {"equal to the tail, above the head, goes last", "abb", {1, 2, 3}},
      {"all equal: each new one first", "aaa", {3, 2, 1}},
      {"equal in the middle goes before the others", "acbb", {1, 4, 3, 2}},
      {"tail equal once the tail moved on", "abbcb", {1, 5, 2, 3, 4}},
  };
  for (const Case& c : cases) EXPECT_EQ(OrderOf(c.keys), c.order) << c.what;
}

// The list against the sorted linked list it stands for, node by node as
// it was built, over 6,000 records (more than the old list could hold) of
// few keys, so that ties between equal keys decide most places.
TEST(KeyList, OrdersAnyNumberOfRecordsAsTheSortedLinkedListDid) {
  std::mt19937 random(6000);
  std::uniform_int_distribution<int> letter('a', 'f');
  std::list<int> model;  // reading positions, in list order
  std::vector<char> keys;
  KeyList list;
  for (int i = 0; i < 6000; ++i) {
    // Runs that rise and fall, so that head, tail and middle all take records.
    const char k =
        i % 500 < 250 ? static_cast<char>(letter(random)) : static_cast<char>('a' + (i / 7) % 6);
    keys.push_back(k);
    KeyNode node;
    node.key.bytes[0] = static_cast<Byte>(k);
    node.key.length = 1;
    node.lineNumber = static_cast<uint32_t>(i);
    ASSERT_TRUE(list.Insert(node));
    if (model.empty() || k <= keys[static_cast<size_t>(model.front())]) {
      model.push_front(i);
    } else if (k >= keys[static_cast<size_t>(model.back())]) {
      model.push_back(i);
    } else {
      auto at = model.begin();
      while (keys[static_cast<size_t>(*std::next(at))] < k) ++at;
      model.insert(std::next(at), i);
    }
  }
  std::vector<int> got;
  for (const KeyNode& n : list.InOrder()) got.push_back(static_cast<int>(n.lineNumber));
  EXPECT_EQ(got, std::vector<int>(model.begin(), model.end()));
}

}  // namespace
}  // namespace pt
