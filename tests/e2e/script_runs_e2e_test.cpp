// parceltron --convert and --sort from a shell: what each prints, what it
// leaves and its exit code, for a run that works and for runs that fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/host_files.h"
#include "support/run_binary.h"

namespace pt {
namespace {

namespace fs = std::filesystem;

// A list record of 20 lines: value 1 names it, value 14 is its date.
std::string ListRecord(const std::string& name, const std::string& date) {
  std::string record;
  for (int k = 1; k <= 20; ++k)
    record += (k == 1 ? name : k == 14 ? date : "V" + std::to_string(k)) + "\r\n";
  return record;
}

class ScriptRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pt_script_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    fs::create_directory(dir / "out");
    fs::create_directory(dir / "full");
    fs::create_directory(dir / "empty");
    for (int n = 1; n <= 255; ++n) {
      WriteAll(dir / "full" / (std::to_string(n) + ".ADR"), "");
      WriteAll(dir / "full" / (std::to_string(n) + ".SRT"), "");
    }
    WriteAll(dir / "list.txt",
             "MAILING OF MAY\r\n" + ListRecord("ANN", "3/5/72") + ListRecord("BOB", "3/5/49"));
    WriteAll(dir / "nocolumn.csv", "Colour,Size\r\nred,9\r\n");
  }
  void TearDown() override { fs::remove_all(dir); }

  RunResult Run(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    return RunProgramBinary(args, "", dir.string(), env);
  }
  fs::path dir;
};

// A file's line names it in full: the DOS name of the test's folder, then
// the name the run gave it.
void ExpectFileLine(const std::string& line, const std::string& name, int records) {
  const std::string tail = "\\" + name + " " + std::to_string(records) + " RECORDS";
  EXPECT_TRUE(line.starts_with("C:\\")) << line;
  EXPECT_TRUE(line.ends_with(tail)) << line << " wanted ..." << tail;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
    lines.push_back(text.substr(at, end - at));
  return lines;
}

TEST_F(ScriptRunTest, AConversionWritesTheRecordsAndSaysWhatItWrote) {
  const RunResult r = Run({"--Convert", "--first-line", "2", "list.txt", "out"});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(r.errors, "");
  const std::vector<std::string> lines = Lines(r.output);
  ASSERT_EQ(lines.size(), 2u) << r.output;
  ExpectFileLine(lines[0], "OUT\\1.ADR", 2);
  EXPECT_EQ(lines[1], "2 RECORDS IN 1 FILES, 0 VALUES CUT, 0 CHARACTERS REPLACED BY ?");
  // The line before the first record is kept as a heading; a two-digit
  // year from 50 on is of the 1900s, below it of the 2000s.
  const std::string written = ReadAll(dir / "out" / "1.ADR");
  EXPECT_TRUE(written.starts_with("  MAILING OF MAY\r\n\r\n  ")) << written;
  EXPECT_NE(written.find(" 5-MAR-1972 "), std::string::npos) << written;
  EXPECT_NE(written.find(" 5-MAR-2049 "), std::string::npos) << written;

  EXPECT_EQ(Run({"--convert", "--century", "18", "--first-line", "2", "list.txt", "out"}).exitCode,
            0);
  const std::string second = ReadAll(dir / "out" / "2.ADR");
  EXPECT_NE(second.find(" 5-MAR-1849 "), std::string::npos) << second;
}

TEST_F(ScriptRunTest, AListWithNoRecordFromTheFirstLineOnLeavesNoFile) {
  const RunResult r = Run({"--convert", "--first-line", "99", "list.txt", "out"});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(r.output, "0 RECORDS IN 0 FILES, 0 VALUES CUT, 0 CHARACTERS REPLACED BY ?\n");
  EXPECT_TRUE(fs::is_empty(dir / "out"));
}

TEST_F(ScriptRunTest, ASortWritesTheSortedFilesAndSaysWhatItWrote) {
  WriteAll(dir / "out" / "1.ADR",
           "  X Y Z 30003 GA ATLANTA 3_OAK_AVE ~ ~ POE EDGAR MR\r\n\r\n"
           "  X Y Z 10001 NY NEW_YORK 1_MAIN_ST SUITE_5 ~ DOE JOHN MR\r\n\r\n");
  fs::create_directory(dir / "sorted");
  const RunResult r = Run({"--SORT", "out", "sorted"});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(r.errors, "");
  const std::vector<std::string> lines = Lines(r.output);
  ASSERT_EQ(lines.size(), 2u) << r.output;
  ExpectFileLine(lines[0], "SORTED\\1.SRT", 2);
  EXPECT_EQ(lines[1], "2 RECORDS IN 1 FILES");
  EXPECT_EQ(ReadAll(dir / "sorted" / "1.SRT"),
            "  X Y Z 10001 NY NEW_YORK 1_MAIN_ST SUITE_5 ~ DOE JOHN MR\r\n\r\n"
            "  X Y Z 30003 GA ATLANTA 3_OAK_AVE ~ ~ POE EDGAR MR\r\n\r\n");
}

TEST_F(ScriptRunTest, AFailureSaysItsCauseOnStandardErrorAndLeavesNoFile) {
  WriteAll(dir / "out" / "1.ADR", "  X Y Z 10001 NY NEW_YORK 1_MAIN_ST ~ ~ DOE JOHN MR\r\n");
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--convert", "nosuch.txt", "empty"},
       "parceltron: NOSUCH.TXT: No such file or directory (code 2)\n"},
      {{"--convert", "list.txt", "nodir"},
       "parceltron: NODIR\\*.*: No such file or directory (code 3)\n"},
      {{"--convert", "list.txt", "full"},
       "parceltron: FULL\\: every address file number from 1 to 255 is taken (code 255)\n"},
      {{"--convert", "nocolumn.csv", "empty"},
       "parceltron: NOCOLUMN.CSV: no column names a street or a city (code 2)\n"},
      {{"--sort", "nodir", "empty"},
       "parceltron: NODIR\\*.*: No such file or directory (code 3)\n"},
      {{"--sort", "empty", "out"},
       "parceltron: EMPTY\\: no address file 1.ADR to 255.ADR (code 2)\n"},
      {{"--sort", "out", "full"},
       "parceltron: FULL\\: every sorted file number from 1 to 255 is taken (code 255)\n"},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, 1) << c.args[1];
    EXPECT_EQ(r.output, "") << c.args[1];
    EXPECT_EQ(r.errors, c.error) << c.args[1];
    EXPECT_TRUE(fs::is_empty(dir / "empty")) << c.args[1];
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "full"), fs::directory_iterator()), 510);
  }
}

TEST_F(ScriptRunTest, AFailedSortInTheMenuLeavesItsCauseLine) {
  // The refusal's key, the introduction's N, then Q and Y.
  const RunResult r = RunProgramBinary({"/MENU"}, "SYempty\r\rout\r\r NQY", dir.string());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.errors, "parceltron: EMPTY\\: no address file 1.ADR to 255.ADR (code 2)\n");
  EXPECT_TRUE(fs::is_empty(dir / "out"));
}

TEST_F(ScriptRunTest, AUsageErrorOrAnUnknownOptionPrintsTheUsageAndExits2) {
  struct Case {
    std::vector<std::string> args;
    std::string first;  // the first line on standard error
  } cases[] = {
      {{"--convert", "list.txt"},
       "parceltron: --convert wants the file to convert and the directory of the address files"},
      {{"--convert", "--century", "1", "list.txt", "out"},
       "parceltron: --century wants the first two digits of the years, as 19"},
      {{"--convert", "--first-line", "0", "list.txt", "out"},
       "parceltron: --first-line wants the number of the list's line that begins the first "
       "record, from 1"},
      {{"--convert", "list.txt", "out", "--century", "19"},
       "parceltron: \"--century\": the options of --convert come before its names"},
      {{"--sort", "--first", "2", "a", "b"}, "parceltron: \"--first\" is not an option of --sort"},
      {{"--sort", "out"},
       "parceltron: --sort wants the directory of the address files and that of the sorted files"},
      {{"--bogus"}, "parceltron: \"--bogus\" is not an option"},
      {{"-x"}, "parceltron: \"-x\" is not an option"},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.first;
    EXPECT_EQ(r.output, "") << c.first;
    EXPECT_TRUE(r.errors.starts_with(c.first + "\nUsage: parceltron")) << r.errors;
  }
  EXPECT_TRUE(fs::is_empty(dir / "out"));
}

// A name ending in .vcf is read as vCards, a record a card, whatever its case.
// Its German card is laid out as Germany's, for a user in the US (no
// settings, a locale without a territory) and in Germany.
TEST_F(ScriptRunTest, AVcardFileGivesARecordACard) {
  fs::copy_file(fs::path(PT_SOURCE_DIR) / "tests/fixtures/vcard/APPLE.VCF", dir / "cards.Vcf");
  const std::string settings = "XDG_CONFIG_HOME=" + (dir / "config").string();
  const struct {
    const char* locale;
    const char* record;
  } users[] = {
      {"LANG=C.UTF-8", " ~ ~ GERMANY 50667_K\x99LN HAUPTSTRASSE_5,_HINTERHAUS OEUVRE_GMBH "},
      {"LANG=de_DE.UTF-8", " ~ ~ 50667_K\x99LN HINTERHAUS HAUPTSTRASSE_5 OEUVRE_GMBH "},
  };
  for (const auto& user : users) {
    fs::remove_all(dir / "out");
    fs::create_directory(dir / "out");
    const RunResult r = Run({"--convert", "cards.Vcf", "out"}, {settings, "LC_ALL=", user.locale});
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    const std::vector<std::string> lines = Lines(r.output);
    ASSERT_EQ(lines.size(), 2u) << r.output;
    ExpectFileLine(lines[0], "OUT\\1.ADR", 2);
    EXPECT_NE(ReadAll(dir / "out" / "1.ADR").find(user.record), std::string::npos)
        << user.locale << ReadAll(dir / "out" / "1.ADR");
  }
}

}  // namespace
}  // namespace pt

namespace pt {
namespace {

// The totals of a spreadsheet carry the counts of its notice, each only
// when above 0.
TEST_F(ScriptRunTest, ASpreadsheetsTotalsCarryItsCounts) {
  WriteAll(dir / "plain.csv", "Name,City\r\nAnn,Salem\r\n");
  const RunResult plain = Run({"--convert", "plain.csv", "out"});
  ASSERT_EQ(Lines(plain.output).size(), 2u) << plain.output;
  EXPECT_EQ(Lines(plain.output)[1],
            "1 RECORDS IN 1 FILES, 0 VALUES CUT, 0 CHARACTERS REPLACED BY ?");

  // A stray Windows-1252 byte among UTF-8, a row without an address, an
  // unknown selection value, two state names.
  WriteAll(dir / "counts.csv",
           "Name,Street,City,State,Mail\r\nJ\xC3\xBCrgen,1 Elm,Salem,Oregon,yes\r\n"
           "Caf\xE9,,,,maybe\r\nBob,2 Oak,Albany,new york,no\r\n");
  const RunResult r = Run({"--convert", "counts.csv", "out"});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  const std::vector<std::string> lines = Lines(r.output);
  ASSERT_EQ(lines.size(), 2u) << r.output;
  EXPECT_EQ(lines[1],
            "3 RECORDS IN 1 FILES, 0 VALUES CUT, 0 CHARACTERS REPLACED BY ?, "
            "1 ROWS WITHOUT AN ADDRESS, 1 SELECTION VALUES NOT KNOWN, "
            "1 BYTES READ AS WINDOWS-1252, 2 STATE NAMES GIVEN THEIR CODE");
}

}  // namespace
}  // namespace pt

namespace pt {
namespace {

// Records abroad in their countries' order, the user's own country from the
// settings file or the locale; the totals count them.
TEST_F(ScriptRunTest, RecordsAbroadTakeTheirCountrysOrder) {
  WriteAll(dir / "intl.csv",
           "Name,Street,City,State,Zip,Country\r\n"
           "Ann,24 Sussex Dr,Ottawa,ON,K1A 0B6,Canada\r\n"
           "J\xC3\xBCrgen,Hauptstr. 5,Stuttgart,BW,70173,Deutschland\r\n"
           "Bob,1 Elm St,Salem,OR,97301,USA\r\n"
           "Eve,1 Main Rd,Zenda,,12345,Ruritania\r\n");
  const std::string settings = "XDG_CONFIG_HOME=" + (dir / "config").string();
  const auto records = [&] {
    std::vector<std::string> lines;
    for (std::string line : Lines(ReadAll(dir / "out" / "1.ADR"))) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  };
  const RunResult us = Run({"--convert", "intl.csv", "out"}, {settings, "LC_ALL=", "LANG=C"});
  EXPECT_EQ(us.exitCode, 0) << us.errors;
  ASSERT_EQ(Lines(us.output).size(), 2u) << us.output;
  EXPECT_EQ(Lines(us.output)[1],
            "4 RECORDS IN 1 FILES, 0 VALUES CUT, 0 CHARACTERS REPLACED BY ?, "
            "3 RECORDS OUTSIDE THE US IN THEIR COUNTRY'S ORDER, 1 COUNTRIES NOT KNOWN, "
            "1 STATES, CITIES OR CODES LEFT OUT");
  EXPECT_EQ(records(),
            (std::vector<std::string>{
                "  ~ ~ ~ ~ ~ CANADA OTTAWA_ON_K1A_0B6 24_SUSSEX_DR ~ ~ ~ ANN ~ ~ ~ ~ ~ ~ CANADA",
                "  ~ ~ ~ ~ ~ GERMANY 70173_STUTTGART HAUPTSTR._5 ~ ~ ~ J\x9ARGEN ~ ~ ~ ~ ~ ~ "
                "DEUTSCHLAND",
                "  ~ ~ ~ 97301 OR SALEM ~ 1_ELM_ST ~ ~ ~ BOB ~ ~ ~ ~ ~ ~ ~",
                "  ~ ~ ~ ~ ~ RURITANIA 12345_ZENDA 1_MAIN_RD ~ ~ ~ EVE ~ ~ ~ ~ ~ ~ RURITANIA"}));

  // A German user: no country line for Germany; the setting wins over the
  // locale.
  for (const bool bySetting : {false, true}) {
    SCOPED_TRACE(bySetting ? "home-country" : "LANG");
    fs::remove_all(dir / "out");
    fs::create_directories(dir / "out");
    fs::create_directories(dir / "config" / "parceltron");
    WriteAll(dir / "config" / "parceltron" / "settings", bySetting ? "home-country = DE\n" : "");
    const RunResult de = Run({"--convert", "intl.csv", "out"},
                             {settings, "LC_ALL=", bySetting ? "LANG=en_CA.UTF-8" : "LANG=de_DE"});
    EXPECT_EQ(de.exitCode, 0) << de.errors;
    ASSERT_EQ(records().size(), 4u);
    EXPECT_EQ(records()[1],
              "  ~ ~ ~ ~ ~ 70173_STUTTGART HAUPTSTR._5 J\x9ARGEN ~ ~ ~ ~ ~ ~ ~ ~ ~ ~ DEUTSCHLAND");
  }

  // A home country that names none is refused before any file is made.
  fs::remove_all(dir / "out");
  fs::create_directories(dir / "out");
  WriteAll(dir / "config" / "parceltron" / "settings", "home-country = Utopia\n");
  const RunResult refused = Run({"--convert", "intl.csv", "out"}, {settings});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.errors.find("home-country = \"Utopia\": is not a country's code or English "
                                "name, such as DE, DEU or Germany (code 10)"),
            std::string::npos)
      << refused.errors;
  EXPECT_TRUE(fs::is_empty(dir / "out"));
}

}  // namespace
}  // namespace pt
