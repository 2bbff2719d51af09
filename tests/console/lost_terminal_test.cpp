// A terminal that goes away is noticed by every key reader, the interrupt
// checks of long operations included, and ends the run through the rescue.
#include <functional>

#include "console/console.h"
#include "support/program_fixture.h"

namespace pt {
namespace {

int g_rescues = 0;
bool Rescued(Program&) {
  ++g_rescues;
  return true;
}
bool NothingToRescue(Program&) {
  ++g_rescues;
  return false;
}

struct Reader {
  const char* name;
  std::function<void(Program&)> read;
};

class LostTerminalTest : public ProgramTest, public ::testing::WithParamInterface<Reader> {
 protected:
  void SetUp() override {
    g_rescues = 0;
    platform.AddDirectory("C:\\WORK");
    p.StartDirectory = Text("C:\\WORK");
    p.SavedVideoMode = 7;
    platform.SetRescueWanted(true);
    platform.PushKeys("a");  // read before the loss
    ASSERT_EQ(PollKey(p), (Key{'a', 0}));
  }
  ExitRequest EndOf(std::function<void(Program&)> read) {
    try {
      read(p);
    } catch (const ExitRequest& exit) {
      return exit;
    }
    ADD_FAILURE() << "the reader returned";
    return {};
  }
};

TEST_P(LostTerminalTest, RescueThenCodeOneWithTheStartStateBack) {
  p.RescueText = &Rescued;
  platform.LoseTerminalAfterKeys(true);
  const ExitRequest exit = EndOf(GetParam().read);
  EXPECT_EQ(exit.code, 1);
  EXPECT_FALSE(exit.bySignal);
  EXPECT_EQ(g_rescues, 1);
  EXPECT_EQ(p.RescueText, nullptr);
  EXPECT_EQ(platform.VideoMode(), 7);
  Text dir;
  platform.GetCurrentDirectory(0, dir);
  EXPECT_EQ(dir, "C:\\WORK");
}

TEST_P(LostTerminalTest, NothingToRescueEndsAsTheLossDoes) {
  p.RescueText = &NothingToRescue;
  platform.LoseTerminalAfterKeys(true);
  EXPECT_TRUE(EndOf(GetParam().read).bySignal);
  EXPECT_EQ(g_rescues, 1);

  p.RescueText = nullptr;  // no editor running: the input's end ends with 1
  platform.LoseTerminalAfterKeys(false);
  const ExitRequest exit = EndOf(GetParam().read);
  EXPECT_EQ(exit.code, 1);
  EXPECT_FALSE(exit.bySignal);
}

INSTANTIATE_TEST_SUITE_P(
    Readers, LostTerminalTest,
    ::testing::Values(Reader{"InterruptCheck", [](Program& p) { KeyIsWaiting(p); }},
                      Reader{"Poll", [](Program& p) { PollKey(p); }},
                      Reader{"Wait", [](Program& p) { ReadKey(p); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pt
