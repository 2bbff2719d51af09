/*
 * Runs small shell scripts in place of the print spooler and of child programs, and checks the DOS
 * codes the platform makes of their behaviour. Printing opens PRN, writes to it and closes it; a
 * command that cannot be started shows at the opening, a broken pipe at the write and a bad exit
 * code at the close. The scripts leave their arguments and input in files beside themselves, which
 * the tests read afterwards. The child tests do the same with RunChild and a mark file named in
 * the environment.
 */
#include <cstdlib>

#include "host_test_support.h"
#include "platform/host/printer_job.h"
#include "support/scoped_environment.h"

namespace pt {
namespace {

class HostPrinterTest : public HostDirectoryTest {
 protected:
  // A stand-in spooler first on PATH: it records its arguments and input
  // and ends with the given exit code.
  void InstallSpooler(const std::string& body) {
    WriteHostFile("bin/lp", "#!/bin/sh\n" + body, 0755);
    // The system directories stay on the path because the scripts call cat. The setting is held in
    // a member so that it outlives this call.
    path_ = std::make_unique<ScopedEnv>("PATH", HostPathOf("bin") + ":/usr/bin:/bin");
  }

  // Gives the code of a failed opening, otherwise that of the close; the code of the write goes to
  // writeCode, because it can differ from the close's.
  Byte Print(const std::string& bytes, Byte* writeCode = nullptr) {
    FileHandle h;
    const Byte code = P().CreateFile("PRN", CreateMode::Exclusive, h);
    if (code != kOk) return code;
    uint32_t done = 0;
    const Byte w =
        P().WriteFile(h, reinterpret_cast<const Byte*>(bytes.data()), bytes.size(), done);
    if (writeCode != nullptr) *writeCode = w;
    return P().CloseFile(h);
  }

  std::unique_ptr<ScopedEnv> path_;
  // A print command the developer has set must not steer these tests.
  ScopedEnv command_{"PARCELTRON_PRINT", nullptr};
};

TEST_F(HostPrinterTest, PrnFeedsTheRawBytesToTheSpooler) {
  // $0 is the script's own path, so the files land beside it as bin/lp.args and bin/lp.data. The
  // bar after each argument shows where one ends: -o and raw give "-o|raw|".
  InstallSpooler("printf '%s|' \"$@\" > \"$0.args\"; cat > \"$0.data\"\n");
  // The length is given because the page holds a zero byte; that byte and the 1A must reach the
  // spooler unchanged.
  const std::string page = std::string("\fPAGE 1\r\n\x00\xff\x1a", 12);
  Byte writeCode = 99;
  EXPECT_EQ(Print(page, &writeCode), kOk);
  EXPECT_EQ(writeCode, kOk);
  EXPECT_EQ(ReadHostFile("bin/lp.args"), "-o|raw|");
  EXPECT_EQ(ReadHostFile("bin/lp.data"), page);
}

TEST_F(HostPrinterTest, APrnOpenedForWritingPrintsToo) {
  InstallSpooler("cat > \"$0.data\"\n");
  FileHandle h;
  // A drive and lower case do not turn the device into a file.
  ASSERT_EQ(P().OpenFile("c:\\prn", OpenMode::ReadWrite, h), kOk);
  uint32_t size = 99, done = 0;
  EXPECT_EQ(P().FileSize(h, size), kOk);
  EXPECT_EQ(size, 0u);
  // Seeking to the reported size, as a program does before it appends, must work on the printer
  // too.
  EXPECT_EQ(P().SeekFile(h, size), kOk);
  EXPECT_EQ(P().WriteFile(h, reinterpret_cast<const Byte*>("block"), 5, done), kOk);
  EXPECT_EQ(P().CloseFile(h), kOk);
  EXPECT_EQ(ReadHostFile("bin/lp.data"), "block");
}

TEST_F(HostPrinterTest, ASpoolerThatFailsIsAWriteFault) {
  // The script reads everything first, so the failure shows only in its exit code, which Print
  // returns from the close.
  InstallSpooler("cat > /dev/null; exit 3\n");
  EXPECT_EQ(Print("text"), kWriteFault);
}

TEST_F(HostPrinterTest, ASpoolerThatStopsReadingIsAWriteFault) {
  InstallSpooler("exit 0\n");
  Byte writeCode = kOk;
  // A megabyte is more than a pipe normally buffers, so the write has to meet the closed end. The
  // script itself ends with 0, hence kOk from the close.
  EXPECT_EQ(Print(std::string(1 << 20, 'x'), &writeCode), kOk);
  EXPECT_EQ(writeCode, kWriteFault);
}

TEST_F(HostPrinterTest, NoSpoolerMeansThePrinterIsNotReady) {
  std::filesystem::create_directory(HostPathOf("empty"));
  ScopedEnv path("PATH", HostPathOf("empty"));
  EXPECT_EQ(Print("text"), kDriveNotReady);
  // A spooler that is there but cannot be run is no better.
  WriteHostFile("empty/lp",
                "\x7f"
                "ELF garbage",
                0755);
  EXPECT_EQ(Print("text"), kDriveNotReady);
}

// Runs of blanks count as one separator, and blanks at either end give no empty words.
TEST(PrintCommandWords, SplitAtBlanksOnlyWithEveryOtherCharacterKept) {
  const struct {
    const char* line;
    std::vector<std::string> words;
  } cases[] = {
      {"", {}},
      {" \t \r\n", {}},
      {"lp", {"lp"}},
      {"  lp  -d office\t-o cpi=12 -o lpi=8  ",
       {"lp", "-d", "office", "-o", "cpi=12", "-o", "lpi=8"}},
      {"lp\n-o raw\r\n", {"lp", "-o", "raw"}},
      // No quoting and no expansion: what a shell would take apart stays.
      {"pr 'a b' \"c\" \\d $HOME * ;x|y", {"pr", "'a", "b'", "\"c\"", "\\d", "$HOME", "*", ";x|y"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitPrintCommand(c.line), c.words) << c.line;
}

TEST_F(HostPrinterTest, ABlankPrintCommandMeansLpRaw) {
  InstallSpooler("printf '%s|' \"$@\" > \"$0.args\"; cat > /dev/null\n");
  for (const char* setting : {"", "  \t "}) {
    ScopedEnv command("PARCELTRON_PRINT", setting);
    // Without this the second round could pass on the file left by the first.
    std::filesystem::remove(HostPathOf("bin/lp.args"));
    EXPECT_EQ(Print("text"), kOk);
    EXPECT_EQ(ReadHostFile("bin/lp.args"), "-o|raw|") << "[" << setting << "]";
  }
}

TEST_F(HostPrinterTest, ThePrintCommandGetsItsWordsAsArgumentsAndNoShellSeesThem) {
  // This lp would leave bin/lp.data if it were run instead of the command.
  InstallSpooler("cat > \"$0.data\"\n");
  WriteHostFile("bin/to-office",
                "#!/bin/sh\nprintf '%s|' \"$@\" > \"$0.args\"; cat > \"$0.data\"\n", 0755);
  // The tab splits like a space, so $(touch and HACKED) arrive as two arguments. A shell would
  // have made the file HACKED.
  ScopedEnv command("PARCELTRON_PRINT",
                    "to-office -d office -o cpi=12 $(touch\tHACKED) ;touch HACKED");
  const std::string page = std::string("\fPAGE\r\n\x00\x1a", 9);
  EXPECT_EQ(Print(page), kOk);
  EXPECT_EQ(ReadHostFile("bin/to-office.args"),
            "-d|office|-o|cpi=12|$(touch|HACKED)|;touch|HACKED|");
  EXPECT_EQ(ReadHostFile("bin/to-office.data"), page);
  EXPECT_FALSE(HostExists("bin/lp.data"));
  EXPECT_FALSE(HostExists("HACKED"));
}

TEST_F(HostPrinterTest, APrintCommandGivenByPathIsRunFromThere) {
  // No spooler is installed and PATH is untouched: a command with a slash is not searched for.
  WriteHostFile("tools/print", "#!/bin/sh\ncat > \"$0.data\"\n", 0755);
  ScopedEnv command("PARCELTRON_PRINT", HostPathOf("tools/print"));
  EXPECT_EQ(Print("job"), kOk);
  EXPECT_EQ(ReadHostFile("tools/print.data"), "job");
}

TEST_F(HostPrinterTest, APrintCommandThatCannotStartOrFailsGivesTheDeviceCodes) {
  // This also puts bin on PATH, and since its lp succeeds, a fallback to it would show as kOk.
  InstallSpooler("cat > /dev/null\n");
  WriteHostFile("bin/fails", "#!/bin/sh\ncat > /dev/null; exit 1\n", 0755);
  WriteHostFile("bin/plain", "#!/bin/sh\ncat > /dev/null\n", 0644);
  const struct {
    const char* command;
    Byte code;
  } cases[] = {
      {"no-such-printer -d office", kDriveNotReady},
      {"plain", kDriveNotReady},  // not executable
      {"fails -d office", kWriteFault},
      {"/bin/false", kWriteFault},
  };
  for (const auto& c : cases) {
    ScopedEnv command("PARCELTRON_PRINT", c.command);
    EXPECT_EQ(Print("text"), c.code) << c.command;
  }
}

class HostChildTest : public HostDirectoryTest {};

TEST_F(HostChildTest, RunsTheProgramFileAndReportsAnyEndAsSuccess) {
  // The mark is written only if there are no arguments, and the exit code 7 must still come back
  // as kOk.
  WriteHostFile("Tools/Shell.sh", "#!/bin/sh\n[ $# -eq 0 ] && echo ran > \"$PT_MARK\"\nexit 7\n",
                0755);
  ScopedEnv mark("PT_MARK", HostPathOf("mark"));
  EXPECT_EQ(P().RunChild("TOOLS\\SHELL.SH"), kOk);
  EXPECT_EQ(ReadHostFile("mark"), "ran\n");
}

TEST_F(HostChildTest, ACommandProcessorTheHostLacksIsTheUsersShell) {
  WriteHostFile("myshell", "#!/bin/sh\necho shell > \"$PT_MARK\"\n", 0755);
  ScopedEnv mark("PT_MARK", HostPathOf("mark"));
  ScopedEnv shell("SHELL", HostPathOf("myshell"));
  // There is no such file below the test's directory, so the program named by SHELL runs in its
  // place.
  EXPECT_EQ(P().RunChild("C:\\DOS\\command.com"), kOk);
  EXPECT_EQ(ReadHostFile("mark"), "shell\n");
}

TEST_F(HostChildTest, ProgramsThatCannotRunGiveTheirDosCodes) {
  WriteHostFile("plain.com", "#!/bin/sh\nexit 0\n", 0644);
  // It has the execute permission but no format the system can run, so only the attempt to start
  // it can tell.
  WriteHostFile("junk.exe", std::string("\x01\x02\x03garbage", 10), 0755);
  std::filesystem::create_directory(HostPathOf("dir.exe"));
  EXPECT_EQ(P().RunChild("NOSUCH.EXE"), kFileNotFound);
  // The shell steps in for command.com, but not for this name.
  EXPECT_EQ(P().RunChild("NODIR\\COMMAND.EXE"), kFileNotFound);
  // Not executable, not a program, a directory: all "invalid format".
  EXPECT_EQ(P().RunChild("PLAIN.COM"), kBadFormat);
  EXPECT_EQ(P().RunChild("JUNK.EXE"), kBadFormat);
  EXPECT_EQ(P().RunChild("DIR.EXE"), kBadFormat);
}

}  // namespace
}  // namespace pt
