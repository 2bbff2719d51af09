#include "mailer/imb_settings.h"

#include <gtest/gtest.h>

namespace pt {
namespace {

TEST(ImbSettings, TakesWhatTheUspsIssuesAndRefusesTheRest) {
  struct Case {
    const char* file;
    bool ok;
    const char* refusedKey;  // in the refusal's cause
  } cases[] = {
      {"", true, ""},
      {"imb-mailer-id = 567094\nimb-service-type = 270\n", true, ""},
      {"imb-mailer-id = 912345678\nimb-service-type = 270\nimb-barcode-id = 14\n", true, ""},
      {"imb-mailer-id = 567094\n", false, "imb-service-type"},
      {"imb-mailer-id = 967094\nimb-service-type = 270\n", false, "imb-mailer-id"},
      {"imb-mailer-id = 812345678\nimb-service-type = 270\n", false, "imb-mailer-id"},
      {"imb-mailer-id = 56709\nimb-service-type = 270\n", false, "imb-mailer-id"},
      {"imb-mailer-id = 56709x\nimb-service-type = 270\n", false, "imb-mailer-id"},
      {"imb-mailer-id = 567094\nimb-service-type = 27\n", false, "imb-service-type"},
      {"imb-mailer-id = 567094\nimb-service-type = 270\nimb-barcode-id = 05\n", false,
       "imb-barcode-id"},
      {"imb-mailer-id = 567094\nimb-service-type = 270\nimb-barcode-id = 0\n", false,
       "imb-barcode-id"},
      {"imb-mailer-id = 567094\nimb-service-type = 270\nimb-first-serial = 999999999\n", true, ""},
      {"imb-mailer-id = 912345678\nimb-service-type = 270\nimb-first-serial = 1000000\n", false,
       "imb-first-serial"},
      {"imb-mailer-id = 567094\nimb-service-type = 270\nimb-first-serial = -1\n", false,
       "imb-first-serial"},
      {"imb-mailer-id = 567094\nimb-service-type = 270\nimb-human-readable = maybe\n", false,
       "imb-human-readable"},
  };
  for (const Case& c : cases) {
    const UserSettings settings("/home/ann/.config/parceltron/settings", c.file);
    ImbSettings imb;
    SettingRefusal refusal;
    EXPECT_EQ(ReadImbSettings(settings, imb, refusal), c.ok) << c.file;
    if (!c.ok) {
      EXPECT_NE(refusal.Cause().find(c.refusedKey), std::string::npos)
          << c.file << ": " << refusal.Cause();
    }
  }
  ImbSettings imb;
  SettingRefusal refusal;
  ASSERT_TRUE(ReadImbSettings(UserSettings("s",
                                           "imb-mailer-id = 567094\nimb-service-type = 270\n"
                                           "imb-human-readable = yes\n"),
                              imb, refusal));
  EXPECT_EQ(imb.mailerId, "567094");
  EXPECT_EQ(imb.serviceType, "270");
  EXPECT_EQ(imb.barcodeId, "00");
  EXPECT_TRUE(imb.humanReadable);
  ASSERT_TRUE(ReadImbSettings(UserSettings("s", ""), imb, refusal));
  EXPECT_TRUE(imb.mailerId.empty());
  // The STID table is named where the service type is missing.
  ReadImbSettings(UserSettings("s", "imb-mailer-id = 567094\n"), imb, refusal);
  EXPECT_NE(refusal.Cause().find("STID table"), std::string::npos) << refusal.Cause();
}

TEST(ImbSerials, RunOnPerMailerIdAndComeBackFromARunThatFailed) {
  ImbSettings a;
  a.mailerId = "567094";
  ImbSettings b;
  b.mailerId = "912345678";
  std::string file;
  ImbSerials first, second, other;
  ASSERT_TRUE(ReserveImbSerials(file, a, 10, first));
  EXPECT_EQ(first.first, 0u);
  EXPECT_EQ(first.end, 10u);
  ASSERT_TRUE(ReserveImbSerials(file, b, 5, other));
  EXPECT_EQ(other.first, 0u);
  ASSERT_TRUE(ReserveImbSerials(file, a, 3, second));
  EXPECT_EQ(second.first, 10u);
  // The last reservation gives back what it did not use; one that others
  // have reserved after cannot.
  EXPECT_FALSE(GiveBackImbSerials(file, a, first, 4));
  EXPECT_TRUE(GiveBackImbSerials(file, a, second, 11));
  ImbSerials third;
  ASSERT_TRUE(ReserveImbSerials(file, a, 1, third));
  EXPECT_EQ(third.first, 11u);
  EXPECT_EQ(RememberedValue(file, "912345678"), "5");

  // A first serial above the next remembered one is where a run starts.
  a.firstSerial = 500;
  ASSERT_TRUE(ReserveImbSerials(file, a, 2, third));
  EXPECT_EQ(third.first, 500u);
  a.firstSerial = 5;
  ASSERT_TRUE(ReserveImbSerials(file, a, 2, third));
  EXPECT_EQ(third.first, 502u);

  // Never past the end of the serials: the run is refused, nothing taken.
  b.firstSerial = 999'998;
  const std::string before = file;
  EXPECT_FALSE(ReserveImbSerials(file, b, 3, third));
  EXPECT_EQ(file, before);
  ASSERT_TRUE(ReserveImbSerials(file, b, 2, third));
  EXPECT_EQ(third.end, 1'000'000u);
  EXPECT_FALSE(ReserveImbSerials(file, b, 1, third));
}

}  // namespace
}  // namespace pt
