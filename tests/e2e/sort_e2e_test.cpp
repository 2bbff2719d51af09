// Menu key S run by the built program: from a script on standard input, and
// in a real terminal with a key typed while the records are read.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "e2e/tmux_support.h"
#include "support/host_files.h"
#include "support/run_binary.h"

namespace pt {
namespace {

namespace fs = std::filesystem;

class SortBinaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pt_sort_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    fs::create_directory(dir / "lists");
    fs::create_directory(dir / "sorted");
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(SortBinaryTest, AScriptedSortWritesTheRecordsInKeyOrder) {
  // Lower-case host names are found by their DOS names; the missing 3.ADR
  // ends the run; the "-" record takes the line after it along.
  WriteAll(dir / "lists" / "1.adr",
           "* X Y Z 30003 GA ATLANTA 3_OAK_AVE ~ ~ POE EDGAR MR\r\n"
           "  13 14 15\r\n\r\n"
           "  X Y Z 10001 NY NEW_YORK 1_MAIN_ST SUITE_5 ~ DOE JOHN MR\r\n");
  WriteAll(dir / "lists" / "2.ADR",
           "- X Y Z ~ DC WASHINGTON 2_ELM_ST ~ ~ ROE JANE MS\n"
           "  X Y Z 2000 KY LOUISVILLE 4_PINE_RD ~ ~ LOE ANN DR\n");
  WriteAll(dir / "lists" / "4.ADR", "  X Y Z 00000 AK NOT_IN_THE_RUN\r\n");
  WriteAll(dir / "sorted" / "1.SRT", "kept");
  const RunResult r = RunProgramBinary({"/MENU"}, "SYlists\r\rsorted\r\rQY", dir.string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Sorting: please wait..."), std::string::npos) << r.output;
  EXPECT_EQ(ReadAll(dir / "sorted" / "1.SRT"), "kept");
  EXPECT_EQ(ReadAll(dir / "sorted" / "2.SRT"),
            "  X Y Z 10001 NY NEW_YORK 1_MAIN_ST SUITE_5 ~ DOE JOHN MR\r\n\r\n"
            "  X Y Z 30003 GA ATLANTA 3_OAK_AVE ~ ~ POE EDGAR MR\r\n  13 14 15\r\n\r\n"
            "  X Y Z ~ DC WASHINGTON 2_ELM_ST ~ ~ ROE JANE MS\r\n"
            "  X Y Z 2000 KY LOUISVILLE 4_PINE_RD ~ ~ LOE ANN DR\r\n\r\n");
  EXPECT_FALSE(fs::exists(dir / "sorted" / "3.SRT"));
}

// With few open files allowed, the address files kept open while writing
// give way to the next one; a folder typed in another case than the host's
// needs a directory opened for every lookup.
TEST_F(SortBinaryTest, SortsManyFilesWithFewOpenFilesAllowed) {
  std::string expected;
  for (int n = 1; n <= 20; ++n) {
    std::string list;
    for (int i = 0; i < 5; ++i) {
      const std::string line = "  X Y Z " + std::to_string(10000 + i * 1000 + n) + " NY\r\n";
      list += line;
    }
    WriteAll(dir / "lists" / (std::to_string(n) + ".ADR"), list);
  }
  for (int i = 0; i < 5; ++i)
    for (int n = 1; n <= 20; ++n)
      expected += "  X Y Z " + std::to_string(10000 + i * 1000 + n) + " NY\r\n\r\n";
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit few = saved;
  few.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
  const RunResult r = RunProgramBinary({"/MENU"}, "SYLISTS\r\rSORTED\r\rQY", dir.string());
  setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("PARCELTRON 1.1 - I CANNOT"), std::string::npos) << r.output;
  EXPECT_EQ(ReadAll(dir / "sorted" / "1.SRT"), expected);
}

// A socket file at path, left behind when its descriptor is closed.
void MakeSocketFile(const fs::path& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.string().size(), sizeof(address.sun_path));
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  close(fd);
}

// A broken link, a fifo and a socket under numbered names are taken numbers
// for the list option and the sorter: never opened, never written through;
// in the sorter's run of address files such an entry ends the run.
TEST_F(SortBinaryTest, EntriesThatAreNoFilesTakeTheirNumbersAndEndTheRun) {
  const std::pair<const char*, const char*> folders[] = {{"lists", ".ADR"}, {"sorted", ".SRT"}};
  for (const auto& [folder, ext] : folders) {
    const fs::path d = dir / folder;
    fs::create_symlink(dir / (std::string(folder) + "-through-link"), d / ("1" + std::string(ext)));
    ASSERT_EQ(mkfifo((d / ("2" + std::string(ext))).c_str(), 0644), 0);
    MakeSocketFile(d / ("3" + std::string(ext)));
  }
  ASSERT_EQ(mkfifo((dir / "lists" / "5.ADR").c_str(), 0644), 0);
  WriteAll(dir / "lists" / "6.ADR", "  X Y Z 00000 AK NOT_IN_THE_RUN\r\n");
  std::string list;
  for (int k = 1; k <= 20; ++k)
    list += (k == 14 ? std::string("3/7/91") : "V" + std::to_string(k)) + "\n";
  WriteAll(dir / "LIST.TXT", list);
  const std::string keys =
      "CY"
      "list.txt\r\r"
      "lists\r\r"
      "C"
      "19\r\r"
      "Y"
      "SYlists\r\rsorted\r\r"
      "QY";
  const RunResult r = RunProgramBinary({"/MENU"}, keys, dir.string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("PARCELTRON 1.1 - I CANNOT"), std::string::npos) << r.output;
  const std::string record =
      "  V17 V15 V18 V6 V5 V4 V3 V2 V1 V8 V7 V9 V10 V11 V12 V13 7-MAR-1991 V19 V20\r\n";
  EXPECT_EQ(ReadAll(dir / "lists" / "4.ADR"), "\r\n" + record);
  EXPECT_EQ(ReadAll(dir / "sorted" / "4.SRT"), record + "\r\n");
  for (const auto& [folder, ext] : folders) {
    EXPECT_FALSE(fs::exists(dir / (std::string(folder) + "-through-link"))) << folder;
    EXPECT_TRUE(fs::is_symlink(dir / folder / ("1" + std::string(ext)))) << folder;
    EXPECT_TRUE(fs::is_fifo(dir / folder / ("2" + std::string(ext)))) << folder;
    EXPECT_TRUE(fs::is_socket(dir / folder / ("3" + std::string(ext)))) << folder;
  }
  EXPECT_FALSE(fs::exists(dir / "sorted" / "5.SRT"));
}

TEST_F(SortBinaryTest, AReadOnlyTargetIsReportedAndNothingIsWritten) {
  WriteAll(dir / "lists" / "1.ADR", "  X Y Z 10001 NY A\r\n");
  GiveToRunner(dir.string());
  fs::permissions(dir / "sorted", fs::perms::owner_read | fs::perms::owner_exec);
  const RunResult r = RunProgramBinary({"/MENU"}, "SYlists\r\rsorted\r\r nQY", dir.string(), {},
                                       Runner::UnprivilegedUser);
  fs::permissions(dir / "sorted", fs::perms::owner_all);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("I CANNOT ACCESS THE FILE NAMED \r\nSORTED\\1.SRT"), std::string::npos)
      << r.output;
  EXPECT_TRUE(fs::is_empty(dir / "sorted"));
  EXPECT_EQ(ReadAll(dir / "lists" / "1.ADR"), "  X Y Z 10001 NY A\r\n");
}

TEST_F(SortBinaryTest, AKeyTypedInATerminalWhileItReadsStopsTheSort) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  std::string list;
  for (int i = 0; i < 2000; ++i)
    list += "  X Y Z " + std::to_string(10000 + (i * 7919) % 90000) + " NY CITY NAME\r\n";
  WriteAll(dir / "lists" / "1.ADR", list);
  TmuxSession tmux(ProgramPath() + " /MENU 2>errors.txt", dir.string());
  ASSERT_TRUE(tmux.WaitFor("PARCELTRON")) << tmux.Screen();
  tmux.SendBytes("s");
  ASSERT_TRUE(tmux.WaitFor("(Y)es/(N)o?")) << tmux.Screen();
  tmux.SendBytes("y");
  ASSERT_TRUE(tmux.WaitFor("for ASCII .ADR file(s)")) << tmux.Screen();
  // The last confirmation and a key typed behind it, while the sort reads.
  tmux.SendBytes("lists\r\rsorted\r\rx");
  ASSERT_TRUE(tmux.WaitFor("User interrupt! Press any key to continue...")) << tmux.Screen();
  EXPECT_NE(tmux.Screen().find("Sorting: please wait...User interrupt!"), std::string::npos)
      << tmux.Screen();
  EXPECT_EQ(ReadAll(dir / "sorted" / "1.SRT"), "") << "the sorted file begun stays, empty";
  tmux.SendBytes(" ");
  ASSERT_TRUE(tmux.WaitFor("Sort address files now (Y)es/(N)o?")) << tmux.Screen();
  tmux.SendBytes("nqy");
  ASSERT_TRUE(tmux.WaitFor("EXITED:0")) << tmux.Screen();
  // The interrupted pass leaves its one line once the terminal is back.
  EXPECT_EQ(ReadAll(dir / "errors.txt"),
            "parceltron: standard input: stopped by a key typed while the run went on (code 31)\n");
}

}  // namespace
}  // namespace pt
