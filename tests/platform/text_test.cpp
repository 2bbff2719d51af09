#include "platform/text.h"

#include <gtest/gtest.h>

#include <string>

namespace pt {
namespace {

TEST(TextTest, CutsAtItsMaximumOnAssignAppendAndInsert) {
  Text t = Text::WithMax(5);
  t = "abcdefgh";
  EXPECT_EQ(t, "abcde");
  t = "ab";
  t += "cdefg";
  EXPECT_EQ(t, "abcde");
  t = "abc";
  t.Insert(1, Text("XYZ"));
  EXPECT_EQ(t, "aXYZb");
  Text wide(std::string(300, 'x'));
  EXPECT_EQ(wide.size(), 255);
  wide.push_back('y');
  EXPECT_EQ(wide.size(), 255);
  EXPECT_EQ(wide.back(), 'x');
}

TEST(TextTest, AssignmentKeepsTheTargetsMaximum) {
  Text field = Text::WithMax(41);
  field = Text(std::string(60, 'a'));
  EXPECT_EQ(field.size(), 41);
  Text copy = field;  // a copy takes the maximum along
  copy += "more";
  EXPECT_EQ(copy.size(), 41);
}

TEST(TextTest, EraseSubFindAndNumbers) {
  Text t("hello world");
  t.Erase(5, 100);
  EXPECT_EQ(t, "hello");
  EXPECT_EQ(Text("abcabc").Find(Text("ca")), 2);
  EXPECT_EQ(Text("abc").Find(Text("x")), -1);
  EXPECT_EQ(Text("abcdef").Sub(2, 3), "cde");
  EXPECT_EQ(Text("abc").Sub(5, 1), "");
  EXPECT_EQ(NumberText(60000), "60000");
  EXPECT_EQ(PaddedNumber(42, 6), "    42");
  EXPECT_EQ(PaddedNumber(1234567, 3), "1234567");
}

}  // namespace
}  // namespace pt
