// Generation runs whose output is gathered into blocks, as on the host: the
// same bytes and the same reports as page-by-page writes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mailer/mailer.h"
#include "mailer/mailer_pages.h"
#include "mailer/mailer_runs.h"
#include "platform/headless/headless_platform.h"
#include "program.h"
#include "support/program_end.h"

namespace pt {
namespace {

using namespace mailer_pages;

const std::string kTem = Template();
// Small enough that the fixture's 28,189 bytes take three blocks.
constexpr uint32_t kBlock = 10000;
const std::string kAll = "\f" + Pages(kTem, 1, 2, kLongAddress) + Pages(kTem, 1, 2, kShortAddress) +
                         Page(kTem, 5) + Page(kTem, 6);

// Keeps the size of every write the run makes.
class WriteLog : public HeadlessPlatform {
 public:
  Byte WriteFile(FileHandle h, const Byte* bytes, uint32_t count, uint32_t& done) override {
    sizes.push_back(count);
    return HeadlessPlatform::WriteFile(h, bytes, count, done);
  }
  std::vector<uint32_t> sizes;
};

struct BlockRun {
  WriteLog platform;
  Program p{platform};
  int exitCode = -1;

  explicit BlockRun(const char* output,
                    const std::function<void(HeadlessPlatform&)>& arrange = nullptr) {
    platform.SetWriteBlockSize(kBlock);
    platform.AddFile("C:\\MAIL.TEM", kTem);
    platform.AddFile("C:\\LIST.ADR", "* " + kLongRecord + "\r\n\r\n~ " + kShortRecord + "\r\n");
    if (arrange) arrange(platform);
    platform.PushKeys(" ");
    exitCode = GenerateUnattended(p, {"MAIL.TEM", "LIST.ADR", output});
  }
  std::string Output() { return platform.FileContents("C:\\MAILERS.OUT"); }
  bool Shown(const std::string& s) { return platform.StreamText().find(s) != std::string::npos; }
};

TEST(BlockOutput, FilesAndThePrinterGetWholeBlocksTheConsoleAndNulEveryPage) {
  const std::vector<uint32_t> blocks = {kBlock, kBlock, 8189};
  const std::vector<uint32_t> pages = {1, 9396, 9396, 4698, 4698};
  struct Case {
    const char* output;
    std::vector<uint32_t> writes;
  };
  for (const Case& c :
       {Case{"MAILERS.OUT", blocks}, Case{"PRN", blocks}, Case{"CON", pages}, Case{"NUL", pages}}) {
    SCOPED_TRACE(c.output);
    BlockRun run(c.output);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.platform.sizes, c.writes);
  }
  EXPECT_TRUE(BlockRun("MAILERS.OUT").Output() == kAll);
  EXPECT_TRUE(BlockRun("PRN").platform.PrinterOutput() == kAll);
}

TEST(BlockOutput, TheConsoleStillShowsEachPageBeforeItsStatusRow) {
  BlockRun run("CON");
  EXPECT_TRUE(run.Shown("\f\rREAD LINE #1" + Pages(kTem, 1, 2, kLongAddress) +
                        "\r                      W/P ITM #1"));
}

struct FailureCase {
  const char* condition;
  std::function<void(HeadlessPlatform&)> arrange;
  const char* output;
  const char* report;
  // The printer has the first `kept` bytes of the whole (printer text goes
  // as it comes); a file that failed is not left at all.
  size_t kept;
};

TEST(BlockOutput, EveryFailureIsReportedAndNoFailedFileIsLeft) {
  const std::string writing = "AN ERROR OCCURRED WRITING THE FILE NAMED \r\nPRN\r\n";
  const std::vector<FailureCase> cases = {
      {"the first block fails", [](HeadlessPlatform& d) { d.FailWrite(1, kWriteProtected, 0); },
       "PRN", writing.c_str(), 0},
      {"a later block is stored short", [](HeadlessPlatform& d) { d.FailWrite(2, kOk, 100); },
       "PRN", writing.c_str(), kBlock + 100},
      {"the last block, written before the close, fails",
       [](HeadlessPlatform& d) { d.FailWrite(3, kWriteProtected, 0); }, "PRN", writing.c_str(),
       2 * kBlock},
      // What was gathered before the read failed is written before the report.
      {"the address file fails after the records", [](HeadlessPlatform& d) { d.FailRead(3, 154); },
       "PRN", "A DATA ERROR OCCURRED WHEN ACCESSING \r\nTHE FILE NAMED \r\nLIST.ADR", 1 + 4 * 4698},
      {"a block to a file fails", [](HeadlessPlatform& d) { d.FailWrite(2, kOk, 100); },
       "MAILERS.OUT", "AN ERROR OCCURRED WRITING THE FILE NAMED \r\nMAILERS.OUT\r\n", 0},
      {"the disk fills", [](HeadlessPlatform& d) { d.SetFreeSpace('C', 12000); }, "MAILERS.OUT",
       "AN ERROR OCCURRED WRITING THE FILE NAMED \r\nMAILERS.OUT\r\n", 0},
      {"the close fails", [](HeadlessPlatform& d) { d.FailNextClose(kDiskFullAtClose); },
       "MAILERS.OUT",
       "THE DISK IN THE DEFAULT DRIVE BECAME FULL WHEN CLOSING THE FILE NAMED \r\nMAILERS.OUT", 0},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.condition);
    BlockRun run(c.output, c.arrange);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.Shown(c.report)) << run.platform.StreamText();
    EXPECT_FALSE(run.Shown("OPERATION SUCCESSFUL"));
    EXPECT_EQ(run.platform.OpenFileCount(), 0);
    if (std::string(c.output) == "PRN") {
      EXPECT_TRUE(run.platform.PrinterOutput() == kAll.substr(0, c.kept))
          << run.platform.PrinterOutput().size();
    } else {
      EXPECT_FALSE(run.platform.Exists("C:\\MAILERS.OUT"));
    }
  }
}

TEST(BlockOutput, APrinterOutOfPaperIsAWriteError) {
  BlockRun run("PRN", [](HeadlessPlatform& d) { d.SetPrinterOutOfPaper(true); });
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(run.Shown("AN ERROR OCCURRED WRITING THE FILE NAMED \r\nPRN\r\n"));
}

}  // namespace
}  // namespace pt
