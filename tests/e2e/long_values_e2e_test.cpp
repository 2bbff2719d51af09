// A record of long values on the whole road of a mailing, run by the built
// program from a script: converted, sorted, loaded, marked and saved in the
// editor, and printed. It must come out as the same record written short.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mailer/mailer_pages.h"
#include "support/host_files.h"
#include "support/key_script.h"
#include "support/run_binary.h"

namespace pt {
namespace {

namespace fs = std::filesystem;

std::string Repeat(int count, char c) { return std::string(static_cast<size_t>(count), c); }

// The 20 lines of a list record: the address values, and the carried ones.
std::string ListRecordOf(const std::string& middleName, const std::string& lastName,
                         const std::string& carried) {
  const std::vector<std::string> values = {
      Repeat(40, 'A'), Repeat(38, 'B'), Repeat(36, 'C'), Repeat(33, 'D'), "NY",
      "12345",         middleName,      lastName,        Repeat(30, 'I'), carried,
      carried,         carried,         carried,         "3/7/91",        carried,
      carried,         carried,         carried,         carried,         carried};
  std::string list;
  for (const std::string& v : values) list += v + "\r\n";
  return list;
}

struct Road {
  RunResult menu, generation;
  std::string addressFile, mailers;
};

// C, S, then ^K^L of the sorted file, a "-" marker, ^K^S, and the mailers.
Road RunTheRoad(const std::string& list) {
  char pattern[] = "/tmp/pt_long_values_XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  fs::create_directory(dir / "lists");
  fs::create_directory(dir / "sorted");
  WriteAll(dir / "LIST.TXT", list);
  WriteAll(dir / "MAIL.TEM", mailer_pages::Template());
  const std::string keys = KeyScript("CY", "list.txt\r\r", "lists\r\r", "C", "19\r\r", "Y",  //
                                     "SY", "lists\r\r", "sorted\r\r",                        //
                                     "E", Ctrl('K'), Ctrl('L'), "y", "sorted\\1.srt\r\r",    //
                                     Ctrl('B'), "-", Ctrl('K'), Ctrl('S'), kEsc, "y", "QY");
  Road road;
  road.menu = RunProgramBinary({"/MENU"}, keys, dir.string());
  road.generation =
      RunProgramBinary({"mail.tem", "sorted\\1.srt", "mailers.txt"}, " ", dir.string());
  road.addressFile = ReadAll(dir / "lists" / "1.ADR");
  road.mailers = ReadAll(dir / "MAILERS.TXT");
  fs::remove_all(dir);
  return road;
}

TEST(LongValuesE2eTest, ARecordOfLongValuesPrintsAsTheSameRecordWrittenShort) {
  // Address line 2 is the last name, the middle name and the first name:
  // the first name fills it after 10 characters of the middle name.
  const Road long_ = RunTheRoad(ListRecordOf(Repeat(32, 'G'), Repeat(34, 'H'), Repeat(60, 'K')));
  const Road short_ = RunTheRoad(ListRecordOf(Repeat(10, 'G'), "H", "X"));
  for (const Road* road : {&long_, &short_}) {
    EXPECT_EQ(road->menu.exitCode, 0) << road->menu.output;
    EXPECT_EQ(road->generation.exitCode, 0) << road->generation.output;
  }
  // The long record was split and cut to lines the editor keeps whole.
  size_t lines = 0;
  for (size_t at = 0, end; (end = long_.addressFile.find("\r\n", at)) != std::string::npos;
       at = end + 2, ++lines)
    EXPECT_LE(end - at, 253u) << long_.addressFile;
  EXPECT_EQ(lines, 3u) << long_.addressFile;  // the empty line, the record and its continuation
  EXPECT_NE(long_.menu.output.find("VALUE(S) CUT TO FIT A LINE; NOTHING PRINTED CHANGED"),
            std::string::npos);
  EXPECT_EQ(short_.menu.output.find("CUT TO FIT"), std::string::npos);

  // One mailer on page 3, the same for both.
  EXPECT_EQ(long_.mailers.size(), 1u + mailer_pages::kPageBytes);
  EXPECT_EQ(short_.mailers.size(), 1u + mailer_pages::kPageBytes);
  EXPECT_NE(long_.mailers.find(Repeat(30, 'I') + " " + Repeat(10, 'G')), std::string::npos);
  // Compared without printing pages of template when they differ.
  EXPECT_TRUE(long_.mailers == short_.mailers)
      << "sizes " << long_.mailers.size() << " and " << short_.mailers.size();
}

}  // namespace
}  // namespace pt
