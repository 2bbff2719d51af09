// Several address files in one run through a wildcard: read as if joined,
// in numbered order, and refused where a name must name one file.
#include "mailer/address_files.h"

#include <gtest/gtest.h>

#include <string>

#include "mailer/mailer.h"
#include "mailer/mailer_pages.h"
#include "mailer/mailer_runs.h"
#include "support/program_fixture.h"

namespace pt {
namespace {

using namespace mailer_pages;

class WildcardRun : public ProgramTest {
 protected:
  WildcardRun() {
    platform.AddFile("C:\\MAIL.TEM", kTem);
    platform.AddDirectory("C:\\OUT");
    // Numbered files out of name order, one without a last line end, one
    // ended by the byte 26, others that sort by name after them; what the
    // wildcard must pass over: a hidden file, a directory, a leading zero.
    platform.AddFile("C:\\OUT\\10.SRT", "| " + kShortRecord + "\r\n");
    platform.AddFile("C:\\OUT\\2.SRT", "~ " + kLongRecord);
    platform.AddFile("C:\\OUT\\1.SRT", "* " + kLongRecord + "\r\n\r\n\x1A");
    platform.AddFile("C:\\OUT\\B.SRT", "- " + kShortRecord + "\r\n");
    platform.AddFile("C:\\OUT\\01.SRT", "+ " + kLongRecord + "\r\n");
    platform.AddFile("C:\\OUT\\SECRET.SRT", "* " + kLongRecord + "\r\n", kAttrHidden);
    platform.AddDirectory("C:\\OUT\\3.SRT");
    platform.AddFile("C:\\OUT\\4.ADR", "* " + kLongRecord + "\r\n");
  }
  MailerOutcome Run(const std::string& addresses, const std::string& output,
                    const std::string& tem = "MAIL.TEM") {
    platform.ClearStreamText();
    platform.PushKeys(" ");
    return GenerateAtTheKeyboard(p, {Text(tem), Text(addresses), Text(output)});
  }
};

TEST_F(WildcardRun, GivesTheMailersOfTheFilesJoinedInNumberedOrder) {
  const std::string joined = "* " + kLongRecord + "\r\n\r\n" + "~ " + kLongRecord + "\r\n" + "| " +
                             kShortRecord + "\r\n" + "+ " + kLongRecord + "\r\n" + "- " +
                             kShortRecord + "\r\n";
  platform.AddFile("C:\\JOINED.ADR", joined);
  ASSERT_TRUE(Run("JOINED.ADR", "ONE.OUT").completed);
  const std::string rows = platform.StreamText();
  ASSERT_TRUE(Run("OUT\\*.SRT", "MANY.OUT").completed);
  EXPECT_TRUE(platform.FileContents("C:\\MANY.OUT") == platform.FileContents("C:\\ONE.OUT"));
  // The status rows number the lines on across the files.
  EXPECT_EQ(platform.StreamText(), rows);
  // In any case, and with ?.
  ASSERT_TRUE(Run("out\\*.srt", "LOWER.OUT").completed);
  EXPECT_TRUE(platform.FileContents("C:\\LOWER.OUT") == platform.FileContents("C:\\ONE.OUT"));
  ASSERT_TRUE(Run("OUT\\?.SRT", "ONEDIGIT.OUT").completed);
  // A name of one character: 1 and 2, then B.
  EXPECT_TRUE(platform.FileContents("C:\\ONEDIGIT.OUT") ==
              std::string(1, '\f') + Pages(kTem, 1, 2, kLongAddress) +
                  Pages(kTem, 1, 2, kLongAddress) + Pages(kTem, 3, 1, kShortAddress) +
                  Page(kTem, 5) + Page(kTem, 6));
}

TEST_F(WildcardRun, NamesThatMustNameOneFileAreRefused) {
  struct Case {
    const char *tem, *addresses, *output;
    const char* errorLine;
  } cases[] = {
      {"MAIL.TEM", "OUT\\*.XYZ", "A.OUT", "OUT\\*.XYZ: "},
      {"MAIL.TEM", "O*\\1.SRT", "A.OUT", "O*\\1.SRT: "},
      {"M*.TEM", "OUT\\*.SRT", "A.OUT", "M*.TEM: a name with * or ? names no single file (code 2)"},
      {"MAIL.TEM", "OUT\\*.SRT", "A*.OUT",
       "A*.OUT: a name with * or ? names no single file (code 5)"},
  };
  for (const Case& c : cases) {
    const MailerOutcome outcome = Run(c.addresses, c.output, c.tem);
    EXPECT_FALSE(outcome.completed) << c.addresses;
    EXPECT_EQ(outcome.errorLine.rfind(c.errorLine, 0), 0u) << outcome.errorLine;
    EXPECT_NE(outcome.errorLine.find("(code "), std::string::npos) << outcome.errorLine;
    EXPECT_FALSE(platform.Exists("C:\\A.OUT"));
  }
  EXPECT_NE(Run("OUT\\*.XYZ", "A.OUT").errorLine.find("(code 2)"), std::string::npos);
}

}  // namespace
}  // namespace pt
