// The record writer's two layouts and where it splits a record.
#include <string>

#include "convert_fixture.h"

namespace pt {
namespace {

using ListRecordTest = ConvertTest;

// Writes one record into C:\OUT.ADR and returns the file.
std::string WrittenRecord(HeadlessPlatform& platform, Program& p, const ListRecord& record,
                          RecordLayout layout, uint32_t& bytes) {
  AddressOutput out;
  EXPECT_EQ(p.files.TextOutputFile.Create(platform, Text("C:\\OUT.ADR"), CreateMode::Exclusive,
                                          kConvertBufferSize),
            kOk);
  EXPECT_EQ(WriteListRecord(p, out, record, layout), kOk);
  EXPECT_EQ(p.files.TextOutputFile.Close(), kOk);
  bytes = out.BytesInFile;
  return platform.FileContents("C:\\OUT.ADR");
}

TEST_F(ListRecordTest, RecordLayoutsInOrderWithValue16OnlyInTheDbaseLayout) {
  const ListRecord r = NumberedRecord();
  uint32_t bytes = 0;
  std::string list = WrittenRecord(platform, p, r, RecordLayout::List, bytes);
  EXPECT_EQ(list, "  V17 V15 V18 V6 V5 V4 V3 V2 V1 V8 V7 V9 V10 V11 V12 V13 V14 V19 V20\r\n");
  EXPECT_EQ(bytes, list.size());
  platform.RemoveFile("C:\\OUT.ADR");
  std::string dbase = WrittenRecord(platform, p, r, RecordLayout::Dbase, bytes);
  EXPECT_EQ(dbase,
            "  V17 V15 V18 V6 V5 V4 V3 V2 V1 V8 V7 V9 V10 V16 V11 V12 V13 V14 V19 V20\r\n\r\n");
  EXPECT_EQ(bytes, dbase.size());
}

// The one-line form is kept up to 253 characters; one more splits the record
// after value 9, and the count always equals the bytes written.
TEST_F(ListRecordTest, OneLineUpTo253CharactersThenSplitAfterValue9) {
  struct Case {
    RecordLayout layout;
    int oneLineLength;
    bool split;
  } cases[] = {{RecordLayout::List, 253, false},
               {RecordLayout::List, 254, true},
               {RecordLayout::Dbase, 253, false},
               {RecordLayout::Dbase, 254, true}};
  for (const Case& c : cases) {
    ListRecord r;
    for (Text& v : r) v = "X";
    const bool dbase = c.layout == RecordLayout::Dbase;
    // Value 1 takes up what the other values and the separators leave.
    const int others = dbase ? 19 : 18;
    r[0] = Text(std::string(c.oneLineLength - 2 - others - others, 'A'));
    uint32_t bytes = 0;
    const std::string file = WrittenRecord(platform, p, r, c.layout, bytes);
    platform.RemoveFile("C:\\OUT.ADR");
    SCOPED_TRACE(c.oneLineLength);
    EXPECT_EQ(bytes, file.size());
    const size_t firstEnd = file.find("\r\n");
    if (!c.split) {
      EXPECT_EQ(firstEnd, static_cast<size_t>(c.oneLineLength));
      EXPECT_EQ(file.substr(0, 2), "  ");
      EXPECT_EQ(file.size(), c.oneLineLength + 2u + (dbase ? 2u : 0u));
      continue;
    }
    EXPECT_EQ(file.substr(0, 2), "* ");
    // Value 9 ends the first line.
    EXPECT_EQ(file.substr(firstEnd - 2, 2), " X");
    const std::string second = file.substr(firstEnd + 2);
    EXPECT_EQ(second, dbase ? "  X X X X X X X X\r\n\r\n" : "  X X X X X X X\r\n");
    EXPECT_EQ(file.size(), c.oneLineLength + 5u + (dbase ? 2u : 0u));
  }
}

}  // namespace
}  // namespace pt
