// Generation runs of the built program from a shell: three filenames, stream
// mode, real files, and a stand-in print spooler first on PATH.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/tmux_support.h"
#include "mailer/mailer_pages.h"
#include "support/eventually.h"
#include "support/host_files.h"
#include "support/run_binary.h"

namespace pt {
namespace {

namespace fs = std::filesystem;
using namespace mailer_pages;

const std::string kTem = Template();
const std::string kAddresses =
    "* " + kLongRecord + "\r\n\r\n- " + kShortRecord + "\r\n~ " + kLongRecord + "\r\n";
// The order is that of the records: "*" gives pages 1 and 2, "-" page 3, "~" pages 1 and 2. The
// jacket page for "*" and the 3.5" label page for "~" follow after the last record.
const std::string kMailers = "\f" + Pages(kTem, 1, 2, kLongAddress) +
                             Pages(kTem, 3, 1, kShortAddress) + Pages(kTem, 1, 2, kLongAddress) +
                             Page(kTem, 5) + Page(kTem, 6);

class GenerationFromTheShell : public ::testing::Test {
 protected:
  GenerationFromTheShell() {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/pt_generate_XXXXXX";
    dir = mkdtemp(pattern);
    WriteAll(dir / "MAIL.TEM", kTem);
    WriteAll(dir / "LIST.ADR", kAddresses);
    fs::create_directory(dir / "bin");
  }
  ~GenerationFromTheShell() override { fs::remove_all(dir); }

  RunResult Run(const std::string& output, const std::vector<std::string>& env = {}) {
    // The single space is the key that answers "Press any key to continue...".
    return RunProgramBinary({"mail.tem", "list.adr", output}, " ", dir.string(), env);
  }

  // A spooler stand-in that records its arguments and the job, then exits
  // with the given status.
  void InstallStubLp(int exitStatus) {
    const fs::path lp = dir / "bin" / "lp";
    WriteAll(lp, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + (dir / "lp.args").string() +
                     "'\ncat > '" + (dir / "lp.job").string() + "'\nexit " +
                     std::to_string(exitStatus) + "\n");
    fs::permissions(lp, fs::perms::owner_all);
  }
  std::string PathWithStub() { return "PATH=" + (dir / "bin").string() + ":" + getenv("PATH"); }

  static bool Has(const RunResult& r, const std::string& s) {
    return r.output.find(s) != std::string::npos;
  }

  fs::path dir;
};

TEST_F(GenerationFromTheShell, WritesTheMailersIntoANewFileAndEndsWithCode0) {
  const RunResult r = Run("mailers.out");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Has(r, "PARCELTRON 1.1 - OPERATION SUCCESSFUL\r\nPress any key to continue..."));
  EXPECT_EQ(r.errors, "");
  EXPECT_TRUE(Has(r, "W/P ITM #3 FRM ADDRESS DATA FILE LN #4"));
  // Compared inside EXPECT_TRUE, so that a mismatch does not print whole pages of template.
  EXPECT_TRUE(ReadAll(dir / "MAILERS.OUT") == kMailers);
}

TEST_F(GenerationFromTheShell, StandardOutputHoldsEveryStatusRowAsItWasRewritten) {
  // Byte for byte from the first status row on: each row rewritten after a
  // carriage return, the summary pages' rows each on a line of its own.
  const std::string items = std::string(22, ' ') + "W/P ITM #";
  // READ LINE #2 is followed directly by READ LINE #3, because the empty line makes no item.
  const std::string rows =
      "\rREAD LINE #1\r" + items + "1 FRM ADDRESS DATA FILE LN #1" +
      "\rREAD LINE #2\rREAD LINE #3\r" + items + "2 FRM ADDRESS DATA FILE LN #3" +
      "\rREAD LINE #4\r" + items + "3 FRM ADDRESS DATA FILE LN #4" +
      "\r\n\rWRITTEN/PRINTED DISK JACKET #1" + "\r\n\rWRITTEN/PRINTED 3.5\" LABEL PAGE #1" +
      "\r\n\r\nPARCELTRON 1.1 - OPERATION SUCCESSFUL\r\n"
      "Press any key to continue...";
  const RunResult r = Run("mailers.out");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const size_t first = r.output.find("\rREAD LINE #1\r");
  ASSERT_NE(first, std::string::npos) << r.output;
  // The substring runs to the end of the output, so anything printed after the prompt fails here
  // too.
  EXPECT_EQ(r.output.substr(first), rows);
  // Before them only the banner's lines, ended by an empty one.
  EXPECT_EQ(r.output.substr(0, first).find("\rREAD"), std::string::npos);
  EXPECT_EQ(r.output.substr(first - 4, 4), "\r\n\r\n");
}

TEST_F(GenerationFromTheShell, AMissingTemplateIsNamedOnStandardErrorWithTheHostsWords) {
  // Run always passes mail.tem, so the program is started directly with another name.
  const RunResult r =
      RunProgramBinary({"nosuch.tem", "list.adr", "mailers.out"}, " ", dir.string());
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Has(r, "I CANNOT FIND THE FILE NAMED \r\nNOSUCH.TEM\r\n"));
  EXPECT_EQ(r.errors, "parceltron: NOSUCH.TEM: No such file or directory (code 2)\n");
}

TEST_F(GenerationFromTheShell, RefusesAnExistingOutputWithCode1AndLeavesItAlone) {
  WriteAll(dir / "MAILERS.OUT", "KEEP ME");
  const RunResult r = Run("mailers.out");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Has(r, "I WILL NOT OVERWRITE THE FILE/SUBDIRECTORY NAMED \r\nMAILERS.OUT\r\n"));
  EXPECT_FALSE(Has(r, "OPERATION SUCCESSFUL"));
  EXPECT_EQ(ReadAll(dir / "MAILERS.OUT"), "KEEP ME");
  EXPECT_EQ(r.errors,
            "parceltron: MAILERS.OUT: the file or directory exists and is not overwritten "
            "(code 255)\n");
}

// The manual's way to put one's own return address into the template:
// overwrite mode on line 3, a text that ends in spaces, save. The template
// keeps its 79-character lines, and the mailers are those of the same
// template edited by a script.
TEST_F(GenerationFromTheShell, ATemplateEditedInOverwriteModeGivesTheMailersOfTheSameEdit) {
  ASSERT_EQ(RunProgramBinary({"/MENU"}, "U QY", dir.string()).exitCode, 0);
  const std::string sample = ReadAll(dir / "PRCLTN11.TEM");
  ASSERT_EQ(sample.size(), 32887u);
  const std::string typed = "ANN LEE" + std::string(18, ' ');  // over "YOUR NAME OR COMPANY NAME"
  std::string scripted = sample;
  scripted.replace(2 * 81 + 9, typed.size(), typed);
  WriteAll(dir / "SCRIPTED.TEM", scripted);

  // ^KL the template, down two lines, nine columns right, ^B, the text,
  // ^KS, leave the editor and the program.
  const RunResult edit =
      RunProgramBinary({"/MENU"},
                       "E\x0b\x0cYPRCLTN11.TEM\r\r\x18\x18" + std::string(9, '\x04') + "\x02" +
                           typed + "\x0b\x13\x1bYQY",
                       dir.string());
  EXPECT_EQ(edit.exitCode, 0);
  EXPECT_EQ(edit.errors, "");
  EXPECT_EQ(ReadAll(dir / "PRCLTN11.TEM"), scripted);

  const RunResult edited =
      RunProgramBinary({"PRCLTN11.TEM", "PRCLTN11.ADR", "EDITED.PRN"}, " ", dir.string());
  const RunResult byScript =
      RunProgramBinary({"SCRIPTED.TEM", "PRCLTN11.ADR", "SCRIPTED.PRN"}, " ", dir.string());
  EXPECT_EQ(edited.exitCode, 0);
  EXPECT_EQ(edited.errors, "");
  EXPECT_EQ(byScript.exitCode, 0);
  EXPECT_EQ(ReadAll(dir / "EDITED.PRN"), ReadAll(dir / "SCRIPTED.PRN"));
  EXPECT_NE(ReadAll(dir / "EDITED.PRN").find("FROM:  ANN LEE   "), std::string::npos);
}

TEST_F(GenerationFromTheShell, RefusesAShortTemplateBeforeTouchingTheOutput) {
  WriteAll(dir / "MAIL.TEM", kTem.substr(0, kTemplateBytes - 1));
  const RunResult r = Run("mailers.out");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Has(r, "AN ERROR OCCURRED READING THE FILE NAMED \r\nMAIL.TEM\r\n"));
  EXPECT_EQ(
      r.errors,
      "parceltron: MAIL.TEM: line 406 is 79 characters long; a template line is 79 "
      "characters and CR LF\n"
      "parceltron: MAIL.TEM: read error, or the file is shorter than it must be (code 161)\n");
  EXPECT_FALSE(fs::exists(dir / "mailers.out"));
  EXPECT_FALSE(fs::exists(dir / "MAILERS.OUT"));
}

TEST_F(GenerationFromTheShell, AReadOnlyTemplateIsOnlyRead) {
  const std::string before = ReadAll(dir / "MAIL.TEM");
  // Without the write permission, opening the template for reading and writing would fail for an
  // ordinary user.
  fs::permissions(dir / "MAIL.TEM", fs::perms::owner_read);
  const RunResult r = Run("mailers.out");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Has(r, "OPERATION SUCCESSFUL"));
  EXPECT_EQ(ReadAll(dir / "MAIL.TEM"), before);
}

TEST_F(GenerationFromTheShell, TheNullDeviceStoresNothing) {
  const RunResult r = Run("nul");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Has(r, "W/P ITM #3 FRM ADDRESS DATA FILE LN #4"));
  EXPECT_TRUE(Has(r, "OPERATION SUCCESSFUL"));
  // A file created under the name of the device would be a fourth entry.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 3u);  // MAIL.TEM, LIST.ADR, bin
}

// PRN through the print command: the same bytes as a file to the spooler,
// and each way it can fail reported as a device's failure.
TEST_F(GenerationFromTheShell, ThePrinterIsThePrintCommandAndItsFailuresAreReported) {
  struct Case {
    const char* what;
    int spoolerStatus;    // the stub lp's exit status; -1: no lp on the path
    const char* command;  // PARCELTRON_PRINT
    int exitCode;
    const char* report;  // on standard output
    const char* errors;  // standard error
    const char* lpArgs;  // what lp got, or null when it must not have run
  } cases[] = {
      {"the default command", 0, "", 0, "OPERATION SUCCESSFUL", "", "-o\nraw\n"},
      {"a named queue", 0, "lp -d office -o cpi=12 -o lpi=8", 0, "OPERATION SUCCESSFUL", "",
       "-d\noffice\n-o\ncpi=12\n-o\nlpi=8\n"},
      {"a command that is not there", 0, "lq -d office", 1,
       "I CANNOT ACCESS THE FILE NAMED \r\nPRN\r\nBECAUSE THERE IS NO DISK",
       "parceltron: print command \"lq -d office\" could not be started (code 152)\n", nullptr},
      {"a failing spooler", 1, "", 1, "AN ERROR OCCURRED WRITING THE FILE NAMED \r\nPRN\r\n",
       "parceltron: print command \"lp -o raw\" ended with exit status 1 (code 160)\n",
       "-o\nraw\n"},
      {"no spooler at all", -1, "", 1,
       "I CANNOT ACCESS THE FILE NAMED \r\nPRN\r\nBECAUSE THERE IS NO DISK",
       "parceltron: print command \"lp -o raw\" could not be started (code 152)\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir / "bin");
    fs::create_directory(dir / "bin");
    fs::remove(dir / "lp.args");
    fs::remove(dir / "lp.job");
    if (c.spoolerStatus >= 0) InstallStubLp(c.spoolerStatus);
    // Only the stub's folder on the path when there is no spooler at all.
    const std::string path =
        c.spoolerStatus >= 0 ? PathWithStub() : "PATH=" + (dir / "bin").string();
    const RunResult r = Run("prn", {path, std::string("PARCELTRON_PRINT=") + c.command});
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    EXPECT_TRUE(Has(r, c.report)) << r.output;
    EXPECT_EQ(Has(r, "OPERATION SUCCESSFUL"), c.exitCode == 0);
    EXPECT_EQ(r.errors, c.errors);
    if (c.lpArgs == nullptr) {
      EXPECT_FALSE(fs::exists(dir / "lp.job"));
    } else {
      EXPECT_EQ(ReadAll(dir / "lp.args"), c.lpArgs);
      if (c.exitCode == 0) {
        EXPECT_TRUE(ReadAll(dir / "lp.job") == kMailers);
      }
    }
  }
}

// A run killed while it prints cancels the job: the print command gets
// SIGTERM before it has seen the end of its input, in stream mode too.
TEST_F(GenerationFromTheShell, ARunEndedWhilePrintingCancelsTheJob) {
  // The stand-in takes nothing, so the run waits on it; TERM is what it records.
  const fs::path lp = dir / "bin" / "lp";
  WriteAll(lp,
           "#!/bin/sh\ntrap 'kill $nap; echo cancelled > lp.end; exit 1' TERM\n: > lp.started\n"
           "sleep 5 & nap=$!\nwait $nap\necho submitted > lp.end\n");
  fs::permissions(lp, fs::perms::owner_all);
  std::string many;
  for (int i = 0; i < 100; ++i) many += kAddresses;
  WriteAll(dir / "LIST.ADR", many);
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(sig);
    fs::remove(dir / "lp.started");
    fs::remove(dir / "lp.end");
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      setenv("PATH", PathWithStub().substr(5).c_str(), 1);
      unsetenv("PARCELTRON_PRINT");
      dup2(open("/dev/null", O_RDONLY), 0);
      dup2(open("/dev/null", O_WRONLY), 1);
      execl(ProgramPath().c_str(), "parceltron", "mail.tem", "list.adr", "prn", nullptr);
      _exit(127);
    }
    ASSERT_TRUE(Eventually([&] { return fs::exists(dir / "lp.started"); }));
    kill(pid, sig);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig);
    // The stand-in's shell makes the file, then writes its word: wait for the word.
    EXPECT_TRUE(Eventually([&] { return !ReadAll(dir / "lp.end").empty(); }));
    EXPECT_EQ(ReadAll(dir / "lp.end"), "cancelled\n");
  }
}

// CON is standard output in stream mode: what it does not take is a write
// error like any other file's.
TEST_F(GenerationFromTheShell, OutputToTheConsoleThatCannotBeWrittenIsAWriteError) {
  struct Case {
    const char* output;
    const char* redirection;  // of standard output, after standard error went to the test
    const char* errors;       // and the exit code
  } cases[] = {
      {"con", ">/dev/full", "parceltron: CON: No space left on device (code 160)\n1\n"},
      {"con", ">&-", "parceltron: CON: Bad file descriptor (code 160)\n1\n"},
      {"con.pdf", ">/dev/full", "parceltron: CON.PDF: No space left on device (code 160)\n1\n"},
      {"con", ">/dev/null", "0\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.output) + c.redirection);
    EXPECT_EQ(Shell("cd " + dir.string() + " && printf ' ' | " + ProgramPath() +
                    " mail.tem list.adr " + c.output + " 2>&1 " + c.redirection + "; echo $?"),
              c.errors);
  }
}

// The output takes its name only when it is whole: a file-size limit leaves
// nothing under it, nor anything beside it.
TEST_F(GenerationFromTheShell, ADiskThatFillsEndsWithCode1AndLeavesNoPartOfTheOutput) {
  // A file-size limit stands in for a full disk.
  constexpr rlim_t kRoom = 20000;
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = kRoom;
  auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &small);
  const RunResult r = Run("mailers.out");
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(Has(r, "AN ERROR OCCURRED WRITING THE FILE NAMED \r\nMAILERS.OUT\r\n"));
  EXPECT_EQ(r.errors, "parceltron: MAILERS.OUT: File too large (code 160)\n");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"LIST.ADR", "MAIL.TEM", "bin"}));
}

// Killed outright (nothing can clean up after SIGKILL), a run leaves no
// part of its output under the name, so the next run is not refused.
TEST_F(GenerationFromTheShell, ARunKilledOutrightLeavesTheNameFreeForTheNext) {
  std::string many;
  for (int i = 0; i < 2000; ++i) many += kAddresses;
  WriteAll(dir / "LIST.ADR", many);
  for (const char* output : {"out.txt", "out.pdf"}) {
    SCOPED_TRACE(output);
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(126);
      dup2(open("/dev/null", O_RDONLY), 0);
      dup2(open("/dev/null", O_WRONLY), 1);
      execl(ProgramPath().c_str(), "parceltron", "mail.tem", "list.adr", output, nullptr);
      _exit(127);
    }
    // Killed once it writes, under a hidden name of its own.
    const std::string hidden =
        "." + std::string(output == std::string("out.txt") ? "OUT.TXT" : "OUT.PDF") + ".";
    const bool writing = Eventually([&] {
      for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().starts_with(hidden) && fs::file_size(e.path()) > 0)
          return true;
      return false;
    });
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ASSERT_TRUE(writing);
    const std::string upper = hidden.substr(1, hidden.size() - 2);
    EXPECT_FALSE(fs::exists(dir / upper));
  }
  WriteAll(dir / "LIST.ADR", kAddresses);
  EXPECT_EQ(Run("out.txt").exitCode, 0);
  EXPECT_TRUE(ReadAll(dir / "OUT.TXT") == kMailers);
}

}  // namespace
}  // namespace pt
