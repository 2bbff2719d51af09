#pragma once
// The runs a first argument names, read by one parser (options before
// operands, the command in any case):
//   parceltron --labels [--first N] [SHEET] ADDRESSES OUTPUT.PDF
//   parceltron --calibrate [SHEET] OUTPUT.PDF
//   parceltron --convert [--first-line N] [--century NN] INPUT DIRECTORY
//   parceltron --sort SOURCE TARGET
#include <string>
#include <vector>

#include "console/console.h"

namespace pt {

enum class CommandRun { None, Labels, Calibrate, Convert, Sort };

struct CommandRunArguments {
  CommandRun command = CommandRun::None;
  Text sheet;     // empty: the setting's or the paper's
  int first = 0;  // 0: where the last run of the sheet ended
  Text addresses, output;
  // --convert and --sort: the input (a list, or the sort's source
  // directory) and the directory written to.
  Text input, directory;
  uint32_t firstLine = 1;
  Text century;  // empty: by the year (kCenturyByYear)
};

// The run the first argument names, None for any other.
CommandRun CommandRunOf(const std::vector<Text>& arguments);
// Reads them: true, or false with the usage error's words.
bool ReadCommandRun(const std::vector<Text>& arguments, CommandRunArguments& run,
                    std::string& error);
// The usage lines of these runs, for a usage error.
extern const std::string_view kCommandRunUsage;

[[noreturn]] void RunLabels(Program& p, const std::vector<Text>& arguments);
// --convert and --sort: no screen, no question; a line for each file
// closed and the totals on standard output, a failure's cause on standard
// error (exit code 1).
[[noreturn]] void RunScriptedOption(Program& p, const std::vector<Text>& arguments);

}  // namespace pt
