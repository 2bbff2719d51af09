#pragma once
// A program on the headless platform with address files to sort, and the
// keys that answer the option's prompts.
#include <string>
#include <string_view>

#include "sort/sort_run.h"
#include "support/program_fixture.h"

namespace pt {

class SortTest : public ProgramTest {
 protected:
  // A record line: marker, a space, fields 1 to 3, the postal code, the
  // state code and a name.
  static std::string Record(char marker, const std::string& postal, const std::string& state,
                            const std::string& name) {
    return std::string(1, marker) + " F1 F2 F3 " + postal + " " + state + " " + name;
  }

  // The record line of a split record: the same with fields 7 to 12 after
  // the name, all that the converters put before a continuation line.
  static std::string SplitRecord(char marker, const std::string& postal, const std::string& state,
                                 const std::string& name) {
    return Record(marker, postal, state, name) + " F7 F8 F9 F10 F11 F12";
  }

  // Y at the introduction, then the two directories, each confirmed.
  void AnswerPrompts(const std::string& source = "IN", const std::string& target = "OUT") {
    platform.PushKeys("Y" + source + "\r\r" + target + "\r\r");
  }
  // Keys for the waits after the sort has begun: never seen by the check for
  // a typed key, only by a wait.
  void Later(std::string_view keys) {
    for (char c : keys) platform.PushKey(static_cast<Byte>(c), 1 << 30);
  }
  void RunOption() { SortAddressFiles(p); }

  std::string Sorted(int number, const std::string& dir = "C:\\OUT\\") const {
    return platform.FileContents(dir + std::to_string(number) + ".SRT");
  }
  bool SortedExists(int number, const std::string& dir = "C:\\OUT\\") const {
    return platform.Exists(dir + std::to_string(number) + ".SRT");
  }
  void SetUpDirectories() {
    platform.AddDirectory("C:\\IN");
    platform.AddDirectory("C:\\OUT");
  }
};

// How a record stands in a sorted file: column 1 cleared, an empty line after.
inline std::string SortedRecord(std::string line, const std::string& continuation = "",
                                bool continued = false) {
  line[0] = ' ';
  std::string out = line + "\r\n";
  if (continued) {
    std::string c = continuation;
    if (!c.empty()) c[0] = ' ';
    out += c + "\r\n";
  }
  return out + "\r\n";
}

}  // namespace pt
