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
  // Keys that arrive only when the program waits for a key, so that the
  // interrupt checks of a conversion do not see them.
  void PushLateKeys(const std::string& keys) {
    for (char c : keys) platform.PushKey(static_cast<Byte>(c), 1'000'000);
  }
  // A record whose values are "V1" ... "V20".
  static ListRecord NumberedRecord() {
    ListRecord r;
    for (int i = 0; i < kListRecordValues; ++i) r[i] = Text("V") + NumberText(i + 1);
    return r;
  }
};

}  // namespace pt

namespace pt {

// The keys of one run of a converter up to its first-record question:
// Y at the introduction, the input's name, the target directory, C at the
// estimate and, for a list, the century digits.
inline std::string ConversionKeys(const std::string& input, const std::string& directory,
                                  const std::string& estimateAnswer = "C",
                                  const char* century = "19") {
  std::string keys = "Y" + input + "\r\r" + directory + "\r\r" + estimateAnswer;
  if (century && estimateAnswer == "C") keys += std::string(century) + "\r\r";
  return keys;
}

// The lines of a list: records of 20 lines "R<r>V<k>", with value 14 a date.
inline std::string ListOf(int lines, const std::string& date = "12/05/89") {
  std::string s;
  for (int i = 0; i < lines; ++i) {
    const int k = i % 20 + 1;
    s += k == 14 ? date : "R" + std::to_string(i / 20 + 1) + "V" + std::to_string(k);
    s += "\r\n";
  }
  return s;
}

}  // namespace pt
