// The settings file's lines, the lengths people write, and the remembered
// files of the settings folder, on the test platform and on the host.
#include "settings/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <thread>

#include "platform/headless/headless_platform.h"
#include "platform/host/host_platform.h"
#include "support/host_files.h"
#include "support/scoped_environment.h"

namespace pt {
namespace {

constexpr double kMm = 1 / 25.4;

TEST(SettingLengths, PairsAsPeopleWriteThem) {
  struct Case {
    const char* text;
    double across, down;  // inches; across < -99: refused
  };
  // clang-format off
  const Case cases[] = {
      {"0,5 1,0", 0.5, 1.0},          {"0.5;1.0", 0.5, 1.0},
      {"12.7mm 25.4mm", 0.5, 1.0},    {"12,7 mm x 25,4 mm", 0.5, 1.0},
      {"0.5x1", 0.5, 1.0},            {"  0,25  ", 0.25, 0.25},
      {"-0,05 0.1in", -0.05, 0.1},    {"36pt;1,27cm", 0.5, 0.5},
      {"3 MM", 3 * kMm, 3 * kMm},     {"+1 2", 1, 2},
      {"", -100, 0},                  {"x", -100, 0},
      {"1 2 3", -100, 0},             {"1;2;3", -100, 0},
      {"1,2,3", -100, 0},             {"0.5 inch", -100, 0},
      {"1e2", -100, 0},               {"nan", -100, 0},
      {"--1", -100, 0},               {"1.5.2", -100, 0},
      {"mm", -100, 0},                {"5 mm mm", -100, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double across = 0, down = 0;
    std::string reason;
    const bool ok = ParseLengthPair(c.text, across, down, reason);
    ASSERT_EQ(ok, c.across > -99) << reason;
    if (!ok) {
      EXPECT_NE(reason.find("is not one length or two"), std::string::npos);
      continue;
    }
    EXPECT_NEAR(across, c.across, 1e-9);
    EXPECT_NEAR(down, c.down, 1e-9);
  }
}

TEST(SettingLengths, Percentages) {
  double across = 0, down = 0;
  std::string reason;
  EXPECT_TRUE(ParsePercentPair("100,5 99.8%", across, down, reason));
  EXPECT_DOUBLE_EQ(across, 100.5);
  EXPECT_DOUBLE_EQ(down, 99.8);
  EXPECT_TRUE(ParsePercentPair("98%", across, down, reason));
  EXPECT_DOUBLE_EQ(down, 98);
  for (const char* bad : {"0", "49", "201", "100 mm", "ten", "100%%"})
    EXPECT_FALSE(ParsePercentPair(bad, across, down, reason)) << bad;
}

TEST(SettingsFile, LinesKeysAndWarnings) {
  const UserSettings s("/home/ann/.config/parceltron/settings",
                       "# my printer\n"
                       "paper=a4\n"
                       "  OFFSET  =  0,1 0,2   # moved for the labels\n"
                       "offset = 1mm;2mm\r\n"
                       "colour = blue\n"
                       "colour = red\n"
                       "just words\n"
                       "imb-mailer-id = 123456\n"
                       "form-feeds = Yes\n"
                       "\n");
  std::string paper;
  SettingRefusal refusal;
  ASSERT_TRUE(s.GetText("paper", paper, refusal));
  EXPECT_EQ(paper, "a4");
  double across = 0, down = 0;
  ASSERT_TRUE(s.GetLengthPair("offset", across, down, refusal));  // the last one wins
  EXPECT_NEAR(across, 1 * kMm, 1e-9);
  EXPECT_NEAR(down, 2 * kMm, 1e-9);
  bool feeds = false;
  ASSERT_TRUE(s.GetYesNo("form-feeds", feeds, refusal));
  EXPECT_TRUE(feeds);
  EXPECT_TRUE(s.IsSet("imb-mailer-id"));
  EXPECT_FALSE(s.IsSet("colour"));
  // A key not set leaves the value as it was.
  double scaleX = 100, scaleY = 100;
  ASSERT_TRUE(s.GetPercentPair("scale", scaleX, scaleY, refusal));
  EXPECT_EQ(scaleX, 100);
  const std::vector<std::string> expected = {
      "/home/ann/.config/parceltron/settings: line 5: \"colour\" is not a setting this version "
      "knows; ignored",
      "/home/ann/.config/parceltron/settings: line 7: not \"key = value\"; ignored"};
  EXPECT_EQ(s.Warnings(), expected);
}

TEST(SettingsFile, RefusalsNameTheFileKeyValueAndReason) {
  const UserSettings s("/cfg/settings",
                       "offset = x\nscale = 300\nform-feeds = maybe\n"
                       "labels = \x1b[31mRED\n");
  double a = 0, b = 0;
  SettingRefusal refusal;
  ASSERT_FALSE(s.GetLengthPair("offset", a, b, refusal));
  EXPECT_EQ(refusal.Cause(),
            "/cfg/settings: offset = \"x\": is not one length or two (across, then down), each "
            "a number and in, mm, cm or pt, such as \"0,5 1,0\" or \"12.7mm;25.4mm\"");
  ASSERT_FALSE(s.GetPercentPair("scale", a, b, refusal));
  EXPECT_EQ(refusal.Cause().substr(0, 36), "/cfg/settings: scale = \"300\": is not");
  bool yes = false;
  ASSERT_FALSE(s.GetYesNo("form-feeds", yes, refusal));
  EXPECT_EQ(refusal.Cause(), "/cfg/settings: form-feeds = \"maybe\": is neither yes nor no");
  EXPECT_EQ(s.RefusalOf("labels", "is not a sheet").Cause(),
            "/cfg/settings: labels = \"\\033[31mRED\": is not a sheet");
  // A variable is named without a key.
  EXPECT_EQ((SettingRefusal{"PAPERSIZE", "", "letter/", "is not a paper size"}.Cause()),
            "PAPERSIZE: \"letter/\": is not a paper size");
}

TEST(RememberedFiles, KeyValueLinesAreReplacedInPlace) {
  std::string contents = "# next free label, per sheet\n5160 = 4\nl7160 = 2\n5160 = 9\n";
  EXPECT_EQ(RememberedValue(contents, "5160"), "9");
  EXPECT_EQ(RememberedValue(contents, "5163"), std::nullopt);
  SetRememberedValue(contents, "5160", "12");
  EXPECT_EQ(contents, "# next free label, per sheet\n5160 = 12\nl7160 = 2\n");
  SetRememberedValue(contents, "5163", "1");
  EXPECT_EQ(contents, "# next free label, per sheet\n5160 = 12\nl7160 = 2\n5163 = 1\n");
  std::string unterminated = "a = 1";
  SetRememberedValue(unterminated, "b", "2");
  EXPECT_EQ(unterminated, "a = 1\nb = 2\n");
  // A key in capitals is the same key, kept as given.
  SetRememberedValue(unterminated, "B", "3");
  EXPECT_EQ(unterminated, "a = 1\nB = 3\n");
  EXPECT_EQ(RememberedValue(unterminated, "b"), "3");
}

TEST(RememberedFiles, HeadlessFolderIsReadModifiedAndWritten) {
  HeadlessPlatform platform;
  std::string contents, why;
  // No folder: nothing remembered, and nothing can be.
  EXPECT_EQ(ReadRemembered(platform, "labels-next", contents, why), kOk);
  EXPECT_EQ(contents, "");
  EXPECT_NE(UpdateRemembered(
                platform, "labels-next", [](std::string&) { return true; }, why),
            kOk);

  platform.SetSettingsFolder("C:\\CONFIG\\PARCELTRON");
  platform.AddFile("C:\\CONFIG\\PARCELTRON\\SETTINGS", "paper = a5\n");
  const UserSettings settings(platform);
  EXPECT_EQ(settings.Where(), "C:\\CONFIG\\PARCELTRON\\settings");
  std::string paper;
  SettingRefusal refusal;
  ASSERT_TRUE(settings.GetText("paper", paper, refusal));
  EXPECT_EQ(paper, "a5");

  for (int run = 0; run < 2; ++run)
    ASSERT_EQ(UpdateRemembered(
                  platform, "labels-next",
                  [](std::string& c) {
                    const int next = std::stoi(RememberedValue(c, "5160").value_or("1")) + 3;
                    SetRememberedValue(c, "5160", std::to_string(next));
                    return true;
                  },
                  why),
              kOk)
        << why;
  EXPECT_EQ(platform.FileContents("C:\\CONFIG\\PARCELTRON\\LABELS-NEXT"), "5160 = 7\n");
  // A change that says no writes nothing.
  ASSERT_EQ(UpdateRemembered(
                platform, "imb-serials", [](std::string&) { return false; }, why),
            kOk);
  EXPECT_FALSE(platform.Exists("C:\\CONFIG\\PARCELTRON\\IMB-SERIALS"));
}

class HostSettingsFolder : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/pt-settings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    xdg_ = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", root_ + "/config");
    nullFd_ = open("/dev/null", O_RDWR);
    platform_ = MakeHostPlatform(HostOptions{nullFd_, nullFd_, false});
  }
  void TearDown() override {
    platform_.reset();
    close(nullFd_);
    xdg_.reset();
    std::filesystem::remove_all(root_);
  }
  std::string Folder() const { return root_ + "/config/parceltron"; }

  std::string root_;
  std::unique_ptr<ScopedEnv> xdg_;
  int nullFd_ = -1;
  std::unique_ptr<Platform> platform_;
};

TEST_F(HostSettingsFolder, FolderIsMadeAndUpdatesOfManyRunsAllCount) {
  EXPECT_EQ(platform_->SettingsFolder(), Folder());
  // Four writers at once, each adding one 25 times: under the lock none is lost.
  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w)
    writers.emplace_back([this] {
      for (int i = 0; i < 25; ++i) {
        std::string why;
        UpdateRemembered(
            *platform_, "imb-serials",
            [](std::string& c) {
              SetRememberedValue(
                  c, "n", std::to_string(std::stoi(RememberedValue(c, "n").value_or("0")) + 1));
              return true;
            },
            why);
      }
    });
  for (std::thread& t : writers) t.join();
  EXPECT_EQ(ReadAll(Folder() + "/imb-serials"), "n = 100\n");
  // No temporary file is left behind.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Folder()))
    files += entry.path().filename() != ".lock";
  EXPECT_EQ(files, 1);
}

TEST_F(HostSettingsFolder, FileThatIsNoRegularFileIsRefusedWithoutWaiting) {
  std::filesystem::create_directories(Folder());
  ASSERT_EQ(mkfifo((Folder() + "/settings").c_str(), 0644), 0);
  const UserSettings settings(*platform_);  // would block on a FIFO's open
  std::string paper;
  SettingRefusal refusal;
  ASSERT_FALSE(settings.GetText("paper", paper, refusal));
  EXPECT_EQ(refusal.where, Folder() + "/settings");
  EXPECT_EQ(refusal.reason, "is a FIFO, not a regular file");
  std::string why;
  EXPECT_EQ(platform_->CheckHostFile("/dev/zero", 4096, why), kBadEnvironment);
  EXPECT_EQ(why, "is a character device, not a regular file");
  EXPECT_EQ(platform_->CheckHostFile(root_ + "/none", 4096, why), kFileNotFound);
  WriteAll(root_ + "/big", std::string(5000, 'a'));
  EXPECT_EQ(platform_->CheckHostFile(root_ + "/big", 4096, why), kBadEnvironment);
  EXPECT_EQ(why, "is larger than 4096 bytes");
}

}  // namespace
}  // namespace pt
