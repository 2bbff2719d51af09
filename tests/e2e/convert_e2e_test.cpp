// The two converters run from the built program: a scripted run on standard
// input, and a real terminal where a key stops a long conversion.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/tmux_support.h"
#include "support/run_binary.h"

namespace pt {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

fs::path FreshDirectory(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / (name + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "out");
  return dir;
}

std::string List(int records) {
  std::string s = "CLUB LIST\n";
  for (int r = 1; r <= records; ++r)
    for (int k = 1; k <= 20; ++k)
      s += (k == 14 ? std::string("3/7/91") : "R" + std::to_string(r) + "V" + std::to_string(k)) +
           "\n";
  return s;
}

TEST(ConvertE2eTest, ScriptedListAndDbaseRunsWriteTheirFiles) {
  const fs::path dir = FreshDirectory("pt_convert_e2e");
  WriteAll(dir / "LIST.TXT", List(2));
  fs::copy_file(fs::path(PT_SOURCE_DIR) / "tests/fixtures/dbase/MEMBERS.DBF", dir / "MEMBERS.DBF");
  // C: heading answered N (Enter), the first record Y; then D into the same
  // directory, whose next free number is 2; then quit.
  const std::string keys =
      "CY"
      "list.txt\r\r"
      "out\r\r"
      "C"
      "19\r\r"
      "\rY"
      "DY"
      "members.dbf\r\r"
      "out\r\r"
      "C"
      " "
      "QY";
  const RunResult r = RunProgramBinary({"/MENU"}, keys, dir.string());
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadAll(dir / "out" / "1.ADR"),
            "  CLUB LIST\r\n\r\n"
            "  R1V17 R1V15 R1V18 R1V6 R1V5 R1V4 R1V3 R1V2 R1V1 R1V8 R1V7 R1V9 R1V10 R1V11 R1V12 "
            "R1V13 7-MAR-1991 R1V19 R1V20\r\n"
            "  R2V17 R2V15 R2V18 R2V6 R2V5 R2V4 R2V3 R2V2 R2V1 R2V8 R2V7 R2V9 R2V10 R2V11 R2V12 "
            "R2V13 7-MAR-1991 R2V19 R2V20\r\n");
  EXPECT_EQ(ReadAll(dir / "out" / "2.ADR"),
            "  K1 K3 K2 IL SPRINGFIELD SUITE_4 12_ELM_STREET ! ANN LEE 62701 SMITH O1 NOTE_ONE O2 "
            "O3 O4 5-DEC-1989 O5 O6\r\n\r\n"
            "  A C B TX AUSTIN ~ PO_BOX_9 ~ BOB ~ 73301 JONES ~ ~ ~ ~ ~ ~ ~ ~\r\n\r\n"
            "  X Z Y OR SALEM ~ DELETED_ROAD_1 # CY D 97301 GONE ~ DELETED ~ ~ ~ 31-JAN-2001 ~ ~"
            "\r\n\r\n");
  EXPECT_NE(r.output.find("Edit out any \"garbage\" at end of file\r\nOUT\\2.ADR\r\n"),
            std::string::npos);
  EXPECT_EQ(r.output.find("User interrupt!"), std::string::npos);
  fs::remove_all(dir);
}

// Under a file-size limit (a full disk as the system gives it) the address
// file ends at its last whole record, and the report says so.
TEST(ConvertE2eTest, AFileSizeLimitLeavesTheAddressFileEndingAtAWholeRecord) {
  const fs::path dir = FreshDirectory("pt_convert_limit");
  WriteAll(dir / "LIST.TXT", List(200));
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 5000;
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  const RunResult r =
      RunProgramBinary({"/MENU"}, "CYlist.txt\r\rout\r\rC19\r\r\rY NQY", dir.string());
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(r.exitCode, 0);
  const std::string kept = ReadAll(dir / "out" / "1.ADR");
  ASSERT_FALSE(kept.empty());
  EXPECT_LE(kept.size(), 5000u);
  // "  CLUB LIST", an empty line, then whole records of one line each.
  size_t records = 0;
  std::istringstream lines(kept);
  for (std::string line; std::getline(lines, line);) {
    ASSERT_TRUE(line.ends_with("\r")) << line;
    if (line.starts_with("  R")) {
      ++records;
      EXPECT_TRUE(line.ends_with("V19 R" + std::to_string(records) + "V20\r")) << line;
    }
  }
  EXPECT_NE(r.output.find("THE FILE WAS CUT BACK TO ITS LAST WHOLE RECORD (" +
                          std::to_string(records) + " RECORDS)"),
            std::string::npos)
      << r.output;
  fs::remove_all(dir);
}

// A spreadsheet's CSV through option C from a script: the same dialog, the
// mapping answered Y, the closing notice passed with a key.
TEST(ConvertE2eTest, ScriptedCsvRunWritesItsRecords) {
  const fs::path dir = FreshDirectory("pt_convert_csv_e2e");
  fs::copy_file(fs::path(PT_SOURCE_DIR) / "tests/fixtures/csv/EXCELUTF8.CSV", dir / "ADDR.CSV");
  const std::string keys =
      "CY"
      "addr.csv\r\r"
      "out\r\r"
      "C"
      "19\r\r"
      "Y"
      " "
      "QY";
  const RunResult r = RunProgramBinary({"/MENU"}, keys, dir.string());
  EXPECT_EQ(r.exitCode, 0);
  const std::string file = ReadAll(dir / "out" / "1.ADR");
  EXPECT_EQ(file.substr(0, 2), "\r\n");
  EXPECT_NE(file.find("\r\n  ~ ~ ~ 04101 ME PORTLAND SUITE_4 12_ELM_STREET M\x9ALLER_&_S\x99HNE "),
            std::string::npos);
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 4);
  EXPECT_NE(r.output.find("Convert the rows with these columns (Y)es/(N)o/(C)hange?"),
            std::string::npos);
  EXPECT_NE(r.output.find("3 RECORDS WRITTEN, FIRST FILE OUT\\1.ADR, LAST FILE OUT\\1.ADR"),
            std::string::npos);
  EXPECT_EQ(ReadAll(dir / "ADDR.CSV"),
            ReadAll(fs::path(PT_SOURCE_DIR) / "tests/fixtures/csv/EXCELUTF8.CSV"));
  fs::remove_all(dir);
}

// In a terminal the row that counts the values cut is seen: the menu
// shows it on its row 19 until the menu is drawn again.
TEST(ConvertE2eTest, TheRowOfValuesCutIsSeenOnTheMenu) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir = FreshDirectory("pt_convert_cut_tmux");
  WriteAll(dir / "LONG.TXT", std::string(255, 'A') + "\r\n" + std::string(255, 'B') + "\r\n" +
                                 std::string(255, 'C') + "\r\n" + std::string(17, '\n'));
  TmuxSession tmux(ProgramPath() + " /MENU", dir.string());
  ASSERT_TRUE(tmux.WaitFor("Press the letter of your choice"));
  tmux.SendBytes("c");
  ASSERT_TRUE(tmux.WaitFor("Convert an ASCII list now (Y)es/(N)o?"));
  tmux.SendBytes("yLONG.TXT\r\r");
  ASSERT_TRUE(tmux.WaitFor("Type in valid directory for ASCII .ADR file(s)"));
  tmux.SendBytes("out\r\r");
  ASSERT_TRUE(tmux.WaitFor("(C)ontinue or (Q)uit?"));
  tmux.SendBytes("c19\r\r");
  ASSERT_TRUE(tmux.WaitFor("Is this the first field of a record [cr]|(N)o/(Y)es?"));
  tmux.SendBytes("y");
  ASSERT_TRUE(tmux.WaitFor("MAIN MENU")) << tmux.Screen();
  EXPECT_EQ(tmux.Rows()[18],
            "PARCELTRON 1.1 - 3 VALUE(S) CUT TO FIT A LINE; NOTHING PRINTED CHANGED");
  // The next key is a menu key; the menu drawn again has no such row.
  tmux.SendBytes("s");
  ASSERT_TRUE(tmux.WaitFor("(Y)es/(N)o?"));
  tmux.SendBytes("n");
  ASSERT_TRUE(tmux.WaitFor("Press the letter of your choice"));
  EXPECT_EQ(tmux.Rows()[18], "");
  tmux.SendBytes("qy");
  ASSERT_TRUE(tmux.WaitFor("EXITED:0"));
  fs::remove_all(dir);
}

TEST(ConvertE2eTest, KeyTypedInATerminalStopsALongConversion) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  const fs::path dir = FreshDirectory("pt_convert_tmux");
  WriteAll(dir / "BIG.TXT", List(50000));
  TmuxSession tmux(ProgramPath() + " /MENU", dir.string());
  ASSERT_TRUE(tmux.WaitFor("Press the letter of your choice"));
  tmux.SendBytes("c");
  ASSERT_TRUE(tmux.WaitFor("Convert an ASCII list now (Y)es/(N)o?"));
  tmux.SendBytes("yBIG.TXT\r\r");
  ASSERT_TRUE(tmux.WaitFor("Type in valid directory for ASCII .ADR file(s)"));
  tmux.SendBytes("out\r\r");
  ASSERT_TRUE(tmux.WaitFor("(C)ontinue or (Q)uit?"));
  EXPECT_NE(tmux.Screen().find("Total conversion time at 4.77 MHz: about 2 hours, "),
            std::string::npos);
  tmux.SendBytes("c19\r\r");
  ASSERT_TRUE(tmux.WaitFor("Is this the first field of a record [cr]|(N)o/(Y)es?"));
  tmux.SendBytes("\r");  // the heading
  ASSERT_TRUE(tmux.WaitFor("R1V1"));
  // The key typed right behind the answer is waiting when the conversion
  // begins; in a terminal it is an interruption, not an answer.
  tmux.SendBytes("yx");
  ASSERT_TRUE(tmux.WaitFor("User interrupt! Press any key to continue..."));
  tmux.SendBytes(" ");
  ASSERT_TRUE(tmux.WaitFor("Convert an ASCII list now (Y)es/(N)o?"));
  tmux.SendBytes("n");
  ASSERT_TRUE(tmux.WaitFor("Press the letter of your choice"));
  tmux.SendBytes("qy");
  ASSERT_TRUE(tmux.WaitFor("EXITED:0"));
  // Stopped before its first record: the file begun with the heading line
  // is taken back, and nothing else was written.
  EXPECT_TRUE(fs::is_empty(dir / "out"));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pt

namespace pt {
namespace {

// The change screen from a script: C, a column for line 1 and Enter for
// every other place (the Enters past the last are no answer to the
// question), Y; the columns are kept in the settings folder.
TEST(ConvertE2eTest, TheChangedColumnsAreKeptInTheSettingsFolder) {
  const fs::path dir = FreshDirectory("pt_convert_change_e2e");
  WriteAll(dir / "walk.csv", "Name,City,Where\r\nAnn,Salem,Keizer\r\n");
  const std::string keys = "CYwalk.csv\r\rout\r\rCC3\r" + std::string(20, '\r') + "Y QY";
  const RunResult r = RunProgramBinary({"/MENU"}, keys, dir.string(),
                                       {"XDG_CONFIG_HOME=" + (dir / "config").string()});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_NE(r.output.find("line 1, attention     (no column)  Column [cr]|n? 3"),
            std::string::npos);
  EXPECT_NE(ReadAll(dir / "out" / "1.ADR").find(" SALEM ~ ~ KEIZER ~ ~ ANN "), std::string::npos)
      << ReadAll(dir / "out" / "1.ADR");
  EXPECT_EQ(ReadAll(dir / "config" / "parceltron" / "mappings"),
            "Name\tCity\tWhere = 1:9 2:4 3:1\n");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pt
