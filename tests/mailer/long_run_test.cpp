#include <string>

#include "mailer/mailer.h"
#include "mailer/mailer_pages.h"
#include "mailer/mailer_runs.h"
#include "support/program_fixture.h"

namespace pt {
namespace {

using LongRun = ProgramTest;

// More selected records than a 16-bit count holds: every jacket is still
// printed.
TEST_F(LongRun, CountsBeyondSixtyFiveThousandDoNotWrap) {
  constexpr int kRecords = 65537;
  std::string list;
  list.reserve(kRecords * 4);
  for (int i = 0; i < kRecords; ++i) list += "* A\r\n";
  platform.AddFile("C:\\MAIL.TEM", mailer_pages::Template());
  platform.AddFile("C:\\BIG.ADR", list);
  platform.PushKeys(" ");
  const MailerOutcome outcome = GenerateAtTheKeyboard(p, {"MAIL.TEM", "BIG.ADR", "NUL"});
  EXPECT_EQ(outcome.JacketCount, static_cast<uint32_t>(kRecords));
  EXPECT_NE(platform.StreamText().find("WRITTEN/PRINTED DISK JACKET #65537"), std::string::npos);
}

}  // namespace
}  // namespace pt
