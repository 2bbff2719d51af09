#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "convert/dbase_header.h"
#include "convert_fixture.h"

namespace pt {
namespace {

std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(PT_SOURCE_DIR) + "/tests/fixtures/dbase/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void PutWord(std::string& file, size_t at, unsigned value) {
  file[at] = static_cast<char>(value & 0xFF);
  file[at + 1] = static_cast<char>(value >> 8);
}

// The records of MEMBERS.DBF as the dBase layout writes them.
const char* const kMembersRecords =
    "  K1 K3 K2 IL SPRINGFIELD SUITE_4 12_ELM_STREET ! ANN LEE 62701 SMITH O1 NOTE_ONE O2 O3 O4 "
    "5-DEC-1989 O5 O6\r\n\r\n"
    "  A C B TX AUSTIN ~ PO_BOX_9 ~ BOB ~ 73301 JONES ~ ~ ~ ~ ~ ~ ~ ~\r\n\r\n"
    "  X Z Y OR SALEM ~ DELETED_ROAD_1 # CY D 97301 GONE ~ DELETED ~ ~ ~ 31-JAN-2001 ~ ~\r\n\r\n";

class DbaseFileTest : public ConvertTest {
 protected:
  void SetUp() override {
    ConvertTest::SetUp();
    platform.AddDirectory("C:\\OUT");
  }
  // Converts contents as C:\IN.DBF into C:\OUT and returns 1.ADR.
  std::string Convert(const std::string& contents, Byte attributes = kAttrArchive) {
    platform.AddFile("C:\\IN.DBF", contents, attributes);
    platform.PushKeys(ConversionKeys("IN.DBF", "OUT", "C", nullptr));
    PushLateKeys(" ");
    ConvertDbaseFile(p);
    EXPECT_EQ(platform.PendingKeys(), 0u);
    EXPECT_EQ(platform.FileContents("C:\\IN.DBF"), contents);
    EXPECT_EQ(platform.OpenFileCount(), 0);
    const std::string out = platform.FileContents("C:\\OUT\\1.ADR");
    platform.RemoveFile("C:\\OUT\\1.ADR");
    platform.RemoveFile("C:\\IN.DBF");
    return out;
  }
};

TEST_F(DbaseFileTest, RecordsOfARealFileWithAFieldAtOffset256) {
  const std::string members = Fixture("MEMBERS.DBF");
  // The writer's data address of field 11: 256, stored as 00 01 00 00.
  ASSERT_EQ(members.substr(32 + 32 * 10 + 12, 4), std::string("\0\1\0\0", 4));
  EXPECT_EQ(Convert(members), kMembersRecords);
  EXPECT_TRUE(Shown("\r" + std::string(BlankLineText) +
                    "\rEdit out any \"garbage\" at end of file\r\nOUT\\1.ADR\r\n"
                    "before using S menu option\r\nPress any key to continue..."));
  EXPECT_TRUE(Shown("\r\nTotal conversion time at 4.77 MHz: about 0 hours, 0 minutes, 1 seconds"));
  EXPECT_TRUE(Shown("For .DBF $M$ file...\r\n"));
  EXPECT_EQ(p.Memory.Free(), p.Memory.Capacity());
}

TEST_F(DbaseFileTest, ReadOnlyFileIsConvertedAndLeftAsItWas) {
  EXPECT_EQ(Convert(Fixture("MEMBERS.DBF"), kAttrReadOnly | kAttrArchive), kMembersRecords);
}

TEST_F(DbaseFileTest, FieldsAfterThe21stArePassedOver) {
  const std::string records = kMembersRecords;
  EXPECT_EQ(Convert(Fixture("EXTRA.DBF")), records.substr(0, records.rfind("  X Z Y")));
}

// Damaged or cut files: each either converts correctly or is refused with
// code 161, and the input is never changed.
TEST_F(DbaseFileTest, DamagedFiles) {
  const std::string members = Fixture("MEMBERS.DBF");
  const unsigned header = 705, record = 476;
  ASSERT_EQ(static_cast<unsigned char>(members[8]) | static_cast<unsigned char>(members[9]) << 8,
            header);
  ASSERT_EQ(members.size(), header + 3 * record + 1);
  auto with = [&](auto change) {
    std::string f = members;
    change(f);
    return f;
  };
  struct Case {
    const char* name;
    std::string file;
    const char* converted;  // null: refused
  } cases[] = {
      {"empty", "", nullptr},
      {"11 bytes", members.substr(0, 11), nullptr},
      {"under 32 bytes", members.substr(0, 31), nullptr},
      {"header past the file", members.substr(0, header), nullptr},
      {"header length under 32", with([](std::string& f) { PutWord(f, 8, 20); }), nullptr},
      {"header length 65535", with([](std::string& f) { PutWord(f, 8, 65535); }), nullptr},
      {"header ends after 20 fields", with([](std::string& f) { f[32 + 32 * 20] = 13; }), nullptr},
      {"record length 0", with([](std::string& f) { PutWord(f, 10, 0); }), nullptr},
      {"record length 65535", with([](std::string& f) { PutWord(f, 10, 65535); }), nullptr},
      {"record shorter than its fields", with([&](std::string& f) { PutWord(f, 10, record - 1); }),
       nullptr},
      {"no end mark", members.substr(0, members.size() - 1), kMembersRecords},
      {"two end marks", members + "\x1a", kMembersRecords},
      {"wrong record count", with([](std::string& f) { PutWord(f, 4, 9999); }), kMembersRecords},
      {"no header end mark", with([&](std::string& f) { f[header - 1] = ' '; }), kMembersRecords},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform.ClearStreamText();
    if (c.converted) {
      EXPECT_EQ(Convert(c.file), c.converted);
      continue;
    }
    platform.AddFile("C:\\IN.DBF", c.file);
    platform.PushKeys(ConversionKeys("IN.DBF", "OUT", "C", nullptr));
    PushLateKeys(" N");
    ConvertDbaseFile(p);
    EXPECT_TRUE(Shown("AN ERROR OCCURRED READING THE FILE NAMED \r\nIN.DBF\r\n"));
    EXPECT_EQ(platform.PendingKeys(), 0u);
    EXPECT_EQ(platform.FileContents("C:\\IN.DBF"), c.file);
    // A refused file leaves no empty address file to take its number.
    EXPECT_FALSE(platform.Exists("C:\\OUT\\1.ADR"));
    platform.RemoveFile("C:\\IN.DBF");
  }
}

// A failed header read is a read fault of the dBase file, whatever the
// platform answered; a failed block read is reported with its own code.
TEST_F(DbaseFileTest, ReadFaultsAreReported) {
  struct Case {
    int failingRead;
    const char* shown;
  } cases[] = {
      {1, "AN ERROR OCCURRED READING THE FILE NAMED \r\nIN.DBF\r\n"},
      {2, "A DATA ERROR OCCURRED WHEN ACCESSING \r\nTHE FILE NAMED \r\nIN.DBF\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failingRead);
    platform.ClearStreamText();
    platform.AddFile("C:\\IN.DBF", Fixture("MEMBERS.DBF"));
    platform.FailRead(c.failingRead, kDataError);
    platform.PushKeys(ConversionKeys("IN.DBF", "OUT", "C", nullptr));
    PushLateKeys(" N");
    ConvertDbaseFile(p);
    EXPECT_TRUE(Shown(c.shown));
    EXPECT_EQ(platform.PendingKeys(), 0u);
    EXPECT_EQ(platform.OpenFileCount(), 0);
    EXPECT_FALSE(platform.Exists("C:\\OUT\\1.ADR"));  // no record was written
  }
}

// A key typed while the first block is converted stops the conversion
// before the second; the address file is closed as after any other step,
// so a failing close is reported.
TEST_F(DbaseFileTest, InterruptClosesTheFilesAndReportsAFailedClose) {
  const std::string members = Fixture("MEMBERS.DBF");
  const size_t header = 705, record = 476;
  std::string file = members.substr(0, header);
  for (int r = 0; r < 200; ++r) file += members.substr(header, record);  // two blocks and more
  platform.AddFile("C:\\IN.DBF", file);
  platform.FailNextClose();
  platform.PushKeys(ConversionKeys("IN.DBF", "OUT", "C", nullptr));
  platform.PushKey(' ', 2);  // seen at the second block's check
  PushLateKeys("  N");
  ConvertDbaseFile(p);
  EXPECT_TRUE(
      Shown(" please wait...User interrupt! Press any key to continue...\r\n\r\n"
            "PARCELTRON 1.1 - THE DISK IN THE DEFAULT DRIVE BECAME FULL WHEN CLOSING "
            "THE FILE NAMED \r\nOUT\\1.ADR\r\n"));
  EXPECT_FALSE(Shown("Edit out any"));
  EXPECT_GT(platform.FileContents("C:\\OUT\\1.ADR").size(), 0u);
  EXPECT_EQ(platform.PendingKeys(), 0u);
  EXPECT_EQ(platform.OpenFileCount(), 0);
  EXPECT_EQ(p.Memory.Free(), p.Memory.Capacity());
}

TEST_F(DbaseFileTest, CutLastRecordIsFilledWithSpaces) {
  const std::string members = Fixture("MEMBERS.DBF");
  // The third record keeps its flag and first 5 bytes: "Share".
  const std::string cut = members.substr(0, 705 + 2 * 476 + 1 + 5);
  const std::string records = kMembersRecords;
  EXPECT_EQ(Convert(cut), records.substr(0, records.rfind("  X Z Y")) +
                              "  ~ ~ ~ ~ ~ ~ ~ SHARE ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ ~\r\n\r\n");
}

// Control bytes in fields: NUL padding goes, every other control byte is a
// space, so no byte 26 ends the address file and no CR LF splits a record.
TEST_F(DbaseFileTest, ControlBytesInFieldsBecomeSpacesAndNulPaddingGoes) {
  std::string members = Fixture("MEMBERS.DBF");
  const auto put = [&](const std::string& was, const std::string& now) {
    const size_t at = members.find(was);
    ASSERT_NE(at, std::string::npos) << was;
    members.replace(at, now.size(), now);
  };
  put("Austin ", std::string("Aus\r\nin"));
  put("Jones", std::string("Jo\x1a\x7f\x01"));
  put("Bob   ", std::string("Bob\0\0\0", 6));
  std::string records = kMembersRecords;
  const std::string was = "  A C B TX AUSTIN ~ PO_BOX_9 ~ BOB ~ 73301 JONES ~";
  records.replace(records.find(was), was.size(), "  A C B TX AUS_IN ~ PO_BOX_9 ~ BOB ~ 73301 JO ~");
  EXPECT_EQ(Convert(members), records);
}

TEST(DbaseHeader, LengthsAtTheirFixedPlaceAndTheSkip) {
  std::vector<Byte> h(32 + 32 * 23 + 1, 0);
  h[8] = static_cast<Byte>(h.size());
  h[9] = static_cast<Byte>(h.size() >> 8);
  h[10] = 100;
  for (int k = 0; k < 23; ++k) {
    Byte* d = h.data() + 32 + 32 * k;
    d[0] = 'F';
    d[11] = 'C';
    d[12] = static_cast<Byte>(k);  // a data address with zero and non-zero bytes
    d[16] = static_cast<Byte>(k % 2 == 0 ? 4 : 0);
  }
  h.back() = 13;
  h.push_back(0);  // the first record's deletion flag
  DbaseHeader header;
  ASSERT_TRUE(ReadDbaseHeader(h.data(), static_cast<uint32_t>(h.size()), header));
  EXPECT_EQ(header.fieldLengths[0], 4);
  EXPECT_EQ(header.fieldLengths[1], 0);
  EXPECT_EQ(header.fieldLengths[20], 4);
  EXPECT_EQ(header.skipLength, 100u - 11 * 4);
  h[10] = 44;  // one byte short of the flag and the 21 fields
  EXPECT_FALSE(ReadDbaseHeader(h.data(), static_cast<uint32_t>(h.size()), header));
}

}  // namespace
}  // namespace pt
