#pragma once
// The label and calibration runs of the command line:
//   parceltron --labels [--first N] [SHEET] ADDRESSES OUTPUT.PDF
//   parceltron --calibrate [SHEET] OUTPUT.PDF
#include <string>
#include <vector>

#include "console/console.h"

namespace pt {

struct LabelRunArguments {
  bool calibrate = false;
  Text sheet;     // empty: the setting's or the paper's
  int first = 0;  // 0: where the last run of the sheet ended
  Text addresses, output;
};

// Whether the arguments ask for one of these runs.
bool IsLabelRun(const std::vector<Text>& arguments);
// Reads them: true, or false with the usage error's words.
bool ReadLabelRun(const std::vector<Text>& arguments, LabelRunArguments& run, std::string& error);
// The usage lines of the two runs, for a usage error.
extern const std::string_view kLabelRunUsage;
[[noreturn]] void RunLabels(Program& p, const std::vector<Text>& arguments);

}  // namespace pt
