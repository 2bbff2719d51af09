// A terminal that goes away is noticed by every key reader, the interrupt
// checks of long operations included, and ends the run through the rescue.
#include <functional>

#include "console/console.h"
#include "support/program_fixture.h"

namespace pt {
namespace {

// Counts its calls; writes something when told to.
class CountingRescue final : public LostTerminalRescue {
 public:
  explicit CountingRescue(bool wrote) : wrote_(wrote) {}
  bool Rescue(Program&) override {
    ++calls;
    return wrote_;
  }
  int calls = 0;

 private:
  bool wrote_;
};

struct Reader {
  const char* name;
  std::function<void(Program&)> read;
};

class LostTerminalTest : public ProgramTest, public ::testing::WithParamInterface<Reader> {
 protected:
  void SetUp() override {
    platform.AddDirectory("C:\\WORK");
    p.StartDirectory = Text("C:\\WORK");
    p.SavedVideoMode = 7;
    platform.SetRescueWanted(true);
    platform.PushKeys("a");  // read before the loss
    ASSERT_EQ(PollKey(p), (Key{'a', 0}));
  }
  ExitRequest EndOfRead(const std::function<void(Program&)>& read) {
    if (const std::optional<ExitRequest> exit = EndOf([&] { read(p); })) return *exit;
    ADD_FAILURE() << "the reader returned";
    return {};
  }
};

TEST_P(LostTerminalTest, RescueThenCodeOneWithTheStartStateBack) {
  CountingRescue rescued(true);
  p.rescue = &rescued;
  platform.LoseTerminalAfterKeys(true);
  const ExitRequest exit = EndOfRead(GetParam().read);
  EXPECT_EQ(exit.code, 1);
  EXPECT_FALSE(exit.bySignal);
  EXPECT_EQ(rescued.calls, 1);
  EXPECT_EQ(p.rescue, nullptr);
  EXPECT_EQ(platform.VideoMode(), 7);
  Text dir;
  platform.GetCurrentDirectory(0, dir);
  EXPECT_EQ(dir, "C:\\WORK");
}

TEST_P(LostTerminalTest, NothingToRescueEndsAsTheLossDoes) {
  CountingRescue nothing(false);
  p.rescue = &nothing;
  platform.LoseTerminalAfterKeys(true);
  EXPECT_TRUE(EndOfRead(GetParam().read).bySignal);
  EXPECT_EQ(nothing.calls, 1);

  p.rescue = nullptr;  // no editor running: the input's end ends with 1
  platform.LoseTerminalAfterKeys(false);
  const ExitRequest exit = EndOfRead(GetParam().read);
  EXPECT_EQ(exit.code, 1);
  EXPECT_FALSE(exit.bySignal);
}

INSTANTIATE_TEST_SUITE_P(Readers, LostTerminalTest,
                         ::testing::Values(Reader{"InterruptCheck",
                                                  [](Program& p) { KeyIsWaiting(p); }},
                                           Reader{"Poll", [](Program& p) { PollKey(p); }},
                                           Reader{"Wait", [](Program& p) { ReadKey(p); }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pt
