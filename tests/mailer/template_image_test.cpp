/*
 * Checks the arithmetic behind the mailer pages: how many pages a number of labels needs, where
 * the five address lines start in the template image, and how a line is copied into it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "mailer/mailer.h"

namespace pt {
namespace {

// A started page counts as a whole one: 65535 labels fill 6553 pages and leave five for page 6554.
TEST(LabelPages, HoldTenLabelsEach) {
  const int counts[][2] = {{0, 0},  {1, 1},  {9, 1},  {10, 1},
                           {11, 2}, {20, 2}, {21, 3}, {65535, 6554}};
  for (const auto& c : counts) EXPECT_EQ(LabelPagesFor(c[0]), c[1]) << c[0];
}

TEST(AddressPlaces, AreColumn13OfTheirTemplateLines) {
  // page, line of each place
  const int lines[5][2] = {{1, 42}, {2, 6}, {2, 33}, {3, 11}, {4, 11}};
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(AddressPlace[i],
              PagePosition(lines[i][0]) + kTemplateLineSize * (lines[i][1] - 1) + 12);
  EXPECT_EQ(PagePosition(8) - 1, kTemplateImageSize);
}

TEST(PlaceAddressLine, CopiesALineAndMovesToTheNextButSkipsAnEmptyOne) {
  const auto area = std::make_unique<TemplateImage>();
  area->fill('.');
  int position = 100;
  PlaceAddressLine(*area, Text(), position);
  EXPECT_EQ(position, 100);
  PlaceAddressLine(*area, Text("AB"), position);
  // A template line takes 81 bytes, 79 characters and CR LF, so 100 + 81 = 181 is the same column
  // one line down.
  EXPECT_EQ(position, 181);
  PlaceAddressLine(*area, Text("CD"), position);
  EXPECT_EQ(position, 262);
  // Image position n is element n.
  const std::string image(reinterpret_cast<const char*>(area->data()), 300);
  EXPECT_EQ(image.find_first_not_of('.'), 100u);
  EXPECT_EQ(image.substr(100, 4), "AB..");
  EXPECT_EQ(image.find_first_not_of('.', 102), 181u);
  EXPECT_EQ(image.substr(181, 4), "CD..");
  EXPECT_EQ(image.find_first_not_of('.', 183), std::string::npos);
}

}  // namespace
}  // namespace pt
