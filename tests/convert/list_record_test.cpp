// The record writer's two layouts, where it splits a record, and the line
// the dBase converter puts together value by value.
#include <cstring>
#include <string>
#include <vector>

#include "convert_fixture.h"

namespace pt {
namespace {

using ListRecordTest = ConvertTest;

// Writes one record into C:\OUT.ADR and returns the file.
std::string WrittenRecord(HeadlessPlatform& platform, Program& p, const ListRecord& record,
                          RecordLayout layout, uint32_t& bytes) {
  AddressOutput out;
  EXPECT_EQ(out.files.TextOutputFile.Create(platform, Text("C:\\OUT.ADR"), CreateMode::Exclusive,
                                            kConvertBufferSize),
            kOk);
  EXPECT_EQ(WriteListRecord(p, out, record, layout), kOk);
  EXPECT_EQ(out.files.TextOutputFile.Close(), kOk);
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

// A record written by one writer or the other: the file and the counts.
struct Written {
  std::string file;
  uint32_t bytes, cut, records;
  bool operator==(const Written&) const = default;
};

template <class Write>
Written WrittenBy(HeadlessPlatform& platform, Program& p, Write write) {
  AddressOutput out;
  EXPECT_EQ(out.files.TextOutputFile.Create(platform, Text("C:\\OUT.ADR"), CreateMode::Exclusive,
                                            kConvertBufferSize),
            kOk);
  EXPECT_EQ(write(out), kOk);
  EXPECT_EQ(out.files.TextOutputFile.Close(), kOk);
  Written w{platform.FileContents("C:\\OUT.ADR"), out.BytesInFile, out.valuesCut,
            out.recordsWritten};
  platform.RemoveFile("C:\\OUT.ADR");
  return w;
}

// The dBase converter puts a record's line together while it encodes the
// values: the same bytes and counts as the writer's from the whole record,
// up to the longest line, split and cut beyond it.
TEST_F(ListRecordTest, RecordPutTogetherValueByValueIsWrittenTheSame) {
  std::vector<ListRecord> records = {NumberedRecord()};
  for (const int oneLineLength : {253, 254}) {
    ListRecord r;
    for (Text& v : r) v = "X";
    r[0] = Text(std::string(oneLineLength - 2 - 2 * 19, 'A'));  // 253 or 254 in the dBase layout
    records.push_back(r);
  }
  ListRecord cut = NumberedRecord();
  cut[16] = Text(std::string(120, 'K'));
  cut[9] = Text(std::string(120, 'a'));
  records.push_back(cut);
  ListRecord longest;
  for (Text& v : longest) v = Text(std::string(Text::kMaxLength, 'L'));
  records.push_back(longest);

  for (const RecordLayout layout : {RecordLayout::List, RecordLayout::Dbase}) {
    for (const ListRecord& r : records) {
      SCOPED_TRACE(r[0].str() + (layout == RecordLayout::Dbase ? " dBase" : " list"));
      const Written whole = WrittenBy(
          platform, p, [&](AddressOutput& out) { return WriteListRecord(p, out, r, layout); });
      OneLineRecord line(layout);
      // The record before leaves nothing behind.
      for (size_t i = 0; i < line.Order().size(); ++i) {
        std::memcpy(line.Next(), "OLD", 3);
        line.Took(3);
      }
      line.Clear();
      for (const uint8_t value : line.Order()) {
        std::memcpy(line.Next(), r[value].data(), static_cast<size_t>(r[value].size()));
        line.Took(static_cast<size_t>(r[value].size()));
      }
      const Written byValue =
          WrittenBy(platform, p, [&](AddressOutput& out) { return line.Write(p, out); });
      EXPECT_EQ(byValue, whole);
      EXPECT_EQ(whole.records, 1u);
    }
  }
}

}  // namespace
}  // namespace pt
