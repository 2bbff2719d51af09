#pragma once
// A program on the headless platform with the full screen selected, and a
// few helpers for the numbered address files.
#include <string>

#include "convert/convert.h"
#include "support/program_fixture.h"

namespace pt {

class ConvertTest : public ProgramTest {
 protected:
  void SetUp() override {
    SelectFullScreenArea(p);
    ClearArea(p);
  }
  // Whether the stream so far holds text.
  bool Shown(const std::string& text) const {
    return platform.StreamText().find(text) != std::string::npos;
  }
  // A record whose values are "V1" ... "V20".
  static ListRecord NumberedRecord() {
    ListRecord r;
    for (int i = 0; i < ListRecordValues; ++i) r[i] = Text("V") + NumberText(i + 1);
    return r;
  }
};

// A key platform whose keys are answers typed ahead, as on a script's input.
class TypedAheadPlatform : public HeadlessPlatform {
 public:
  bool KeysAreTypedAhead() const override { return true; }
};

}  // namespace pt
