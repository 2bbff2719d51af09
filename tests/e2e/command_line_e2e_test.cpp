// The conventions of a Unix command, on the built program: usage and version
// without a page or a key, and one error line on standard error after a
// failed unattended run.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>

#include "e2e/tmux_support.h"
#include "support/host_files.h"
#include "support/run_binary.h"

namespace pt {
namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(CommandLineTest, HelpPrintsTheUsageAndEndsAtOnce) {
  for (const char* option : {"--help", "-h", "--HELP"}) {
    // Keys waiting on the input would be read by an introduction page.
    const RunResult r = RunProgramBinary({option}, "xxxx");
    EXPECT_EQ(r.exitCode, 0) << option;
    EXPECT_TRUE(r.output.starts_with("Usage: parceltron")) << option << r.output;
    for (const char* part :
         {"parceltron /MENU", "parceltron TEMPLATE ADDRESSES OUTPUT", "--version", "  S  sort",
          "PARCELTRON_PRINT", "man parceltron", "PRCLTN11.DOC", "standard error"})
      EXPECT_TRUE(Has(r.output, part)) << option << ": " << part;
    EXPECT_FALSE(Has(r.output, "Press any key")) << option;
    EXPECT_FALSE(Has(r.output, "\r")) << option;  // Unix lines
    // Each line fits an 80-column terminal without wrapping.
    for (size_t at = 0, end; (end = r.output.find('\n', at)) != std::string::npos; at = end + 1)
      EXPECT_LE(end - at, 79u) << r.output.substr(at, end - at);
    EXPECT_EQ(r.errors, "") << option;
  }
}

TEST(CommandLineTest, VersionIsOneLineWithTheNameAndVersion) {
  for (const char* option : {"--version", "-V", "-v"}) {
    const RunResult r = RunProgramBinary({option}, "xxxx");
    EXPECT_EQ(r.exitCode, 0) << option;
    EXPECT_TRUE(r.output.starts_with("parceltron 1.1")) << option << r.output;
    EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << option << r.output;
  }
}

TEST(CommandLineTest, AnAnswerThatCannotBeWrittenEndsWithCode1AndSaysWhy) {
  EXPECT_EQ(Shell(ProgramPath() + " --version 2>&1 >/dev/full; echo $?"),
            "parceltron: standard output: No space left on device (code 160)\n1\n");
}

TEST(CommandLineTest, HelpWithAnotherArgumentIsTheIntroductionAsBefore) {
  const RunResult r = RunProgramBinary({"--help", "x"}, "1234");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(Has(r.output, "Usage:"));
  EXPECT_TRUE(Has(r.output, "Press any key to continue..."));
}

TEST(CommandLineTest, AFailedUnpackingNamesTheFileOnStandardError) {
  char pattern[] = "/tmp/pt_unpack_XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  WriteAll(dir / "PRCLTN11.DOC", "mine");
  const RunResult r = RunProgramBinary({"/MENU"}, "U ", dir.string());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Has(r.output, "I WILL NOT OVERWRITE THE FILE/SUBDIRECTORY NAMED \r\nPRCLTN11.DOC"));
  EXPECT_EQ(r.errors,
            "parceltron: PRCLTN11.DOC: the file or directory exists and is not overwritten "
            "(code 255)\n");
  EXPECT_EQ(ReadAll(dir / "PRCLTN11.DOC"), "mine");
  fs::remove_all(dir);
}

// A file-size limit stands in for a full disk: the file that did not fit
// is not left under its name (nor beside it); those before it are whole.
TEST(CommandLineTest, AnUnpackingThatRunsOutOfRoomLeavesNoPartOfAFile) {
  char pattern[] = "/tmp/pt_unpack_XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  char wholePattern[] = "/tmp/pt_unpack_XXXXXX";
  const fs::path whole = mkdtemp(wholePattern);
  ASSERT_EQ(RunProgramBinary({"/MENU"}, "U QY", whole.string()).exitCode, 0);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 20000;
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  const RunResult r = RunProgramBinary({"/MENU"}, "U ", dir.string());
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Has(r.errors, "PRCLTN11.DOC: File too large (code 160)")) << r.errors;
  EXPECT_FALSE(fs::exists(dir / "PRCLTN11.DOC"));
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_TRUE(ReadAll(e.path()) == ReadAll(whole / e.path().filename())) << e.path();
  fs::remove_all(dir);
  fs::remove_all(whole);
}

// Whatever a name holds, its line is one line that ends with the cause and
// the code: a name too long for a DOS path, control bytes in a name.
TEST(CommandLineTest, TheErrorLineIsOneWholeLineWhateverTheNameHolds) {
  char pattern[] = "/tmp/pt_names_XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  struct Case {
    std::string templateName, output, line;
  } cases[] = {
      {"T.TEM", std::string(300, 'A') + ".PRN",
       "parceltron: " + std::string(254, 'A') + "\\000: File name too long (code 3)\n"},
      {"\x1b[31mRED\nX.TEM", "OUT.PRN",
       "parceltron: \\033[31MRED\\nX.TEM: No such file or directory (code 2)\n"},
  };
  std::string tem;
  for (int line = 0; line < 406; ++line) tem += std::string(79, ' ') + "\r\n";
  WriteAll(dir / "T.TEM", tem);
  WriteAll(dir / "A.ADR", "");
  for (const Case& c : cases) {
    const RunResult r = RunProgramBinary({c.templateName, "A.ADR", c.output}, " ", dir.string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.errors, c.line);
  }
  fs::remove_all(dir);
}

// In a terminal the line comes after the screen is given back, where the
// user reads it; --help prints on the normal screen and needs no key.
TEST(CommandLineTest, InATerminalTheErrorLineAndTheHelpStayOnTheNormalScreen) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  char pattern[] = "/tmp/pt_cmdline_XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  {
    TmuxSession tmux("clear; " + ProgramPath() + " nosuch.tem list.adr out", dir.string());
    ASSERT_TRUE(tmux.WaitFor("I CANNOT FIND THE FILE NAMED")) << tmux.Screen();
    EXPECT_EQ(tmux.Query("#{alternate_on}"), "1\n");
    tmux.SendBytes(" ");
    ASSERT_TRUE(tmux.WaitFor("EXITED:1")) << tmux.Screen();
    EXPECT_EQ(tmux.Query("#{alternate_on}"), "0\n");
    EXPECT_TRUE(
        Has(tmux.Screen(), "parceltron: NOSUCH.TEM: No such file or directory (code 2)\nEXITED:1"))
        << tmux.Screen();
  }
  {
    TmuxSession tmux("clear; " + ProgramPath() + " --help", dir.string());
    ASSERT_TRUE(tmux.WaitFor("EXITED:0")) << tmux.Screen();
    EXPECT_TRUE(Has(tmux.Screen(), "Exit status: 0 on success")) << tmux.Screen();
    EXPECT_TRUE(Has(tmux.Screen(), "README.md")) << tmux.Screen();
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace pt
