// Esc at a name of a conversion (the input, in its browser list, the target
// directory, or at a confirmation) ends the option: back to the menu, no
// file written.
#include <string>

#include "convert_fixture.h"

namespace pt {
namespace {

using NameEscapeTest = ConvertTest;

TEST_F(NameEscapeTest, EscAtANameEndsTheConversionWithNothingWritten) {
  platform.AddDirectory("C:\\OUT");
  platform.AddFile("C:\\LIST.TXT", ListOf(40));
  platform.AddFile("C:\\LIST.CSV", "Name,City\r\nAnn,Reno\r\n");
  platform.AddFile("C:\\LIST.DBF", "not read");
  struct Case {
    Text (*option)(Program&);
    const char* keys;
  } cases[] = {
      {ConvertAsciiList, "Y\x1b"},
      {ConvertAsciiList, "Ylist.txt\r\x1b"},
      {ConvertAsciiList, "Yc:\r\r\x18\x1b"},
      {ConvertAsciiList, "Ylist.txt\r\rout\x1b"},
      {ConvertAsciiList, "Ylist.csv\r\rout\r\x1b"},
      {ConvertDbaseFile, "Y\x1b"},
      {ConvertDbaseFile, "Ylist.dbf\r\rout\x1b"},
  };
  for (const Case& c : cases) {
    platform.PushKeys(c.keys);
    // Back at the introduction, the option would wait for keys that never come.
    EXPECT_NO_THROW(c.option(p)) << c.keys;
    EXPECT_EQ(platform.PendingKeys(), 0u) << c.keys;
    EXPECT_FALSE(platform.Exists("C:\\OUT\\1.ADR")) << c.keys;
    EXPECT_FALSE(platform.Exists("C:\\1.ADR")) << c.keys;
    EXPECT_EQ(platform.OpenFileCount(), 0) << c.keys;
    EXPECT_EQ(p.Memory.Free(), p.Memory.Capacity()) << c.keys;
  }
}

}  // namespace
}  // namespace pt
