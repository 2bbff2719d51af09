/*
 * Checks how CursorLookOf turns a cursor's start and end scan lines into a look.
 */
#include <gtest/gtest.h>

#include "platform/host/terminal_screen.h"

namespace pt {
namespace {

TEST(CursorLook, InsertShapesAreTheVeryVisibleCursorAndOverwriteShapesTheNormalOne) {
  // 0x26 with 7 is Hidden although 6 with 7 is Normal: bit 0x20 overrides the shape.
  struct {
    Byte start, end;
    CursorLook look;
  } cases[] = {
      {4, 7, CursorLook::Insert}, {10, 13, CursorLook::Insert},  {0, 7, CursorLook::Insert},
      {6, 7, CursorLook::Normal}, {12, 13, CursorLook::Normal},  {7, 7, CursorLook::Normal},
      {7, 6, CursorLook::Normal}, {0x20, 0, CursorLook::Hidden}, {0x26, 7, CursorLook::Hidden},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CursorLookOf(c.start, c.end), c.look) << int(c.start) << "-" << int(c.end);
}

}  // namespace
}  // namespace pt
