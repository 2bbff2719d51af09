#include "frame/command_runs.h"

#include "convert/convert.h"
#include "frame/frame.h"
#include "frame/imported_sources.h"
#include "frame/runs.h"
#include "mailer/mailer.h"
#include "sort/sort.h"

namespace pt {

const std::string_view kCommandRunUsage =
    "Usage: parceltron --labels [--first N] [SHEET] ADDRESSES OUTPUT.PDF\n"
    "       parceltron --calibrate [SHEET] OUTPUT.PDF\n"
    "       parceltron --convert [--first-line N] [--century NN] INPUT DIRECTORY\n"
    "       parceltron --sort SOURCE TARGET\n";

namespace {

bool ReadNumber(const Text& t, size_t maxDigits, uint32_t& n) {
  if (t.empty() || static_cast<size_t>(t.size()) > maxDigits) return false;
  n = 0;
  for (int i = 0; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    n = n * 10 + (t[i] - '0');
  }
  return true;
}

// The options of one command, each with its value.
bool ReadOption(const Text& option, const Text* value, CommandRunArguments& run, std::string& error,
                bool& known) {
  known = true;
  uint32_t n = 0;
  switch (run.command) {
    case CommandRun::Labels:
      if (option == "--FIRST") {
        if (value == nullptr || !ReadNumber(*value, 4, n) || n < 1) {
          error = "--first wants the number of a label on the sheet, from 1";
          return false;
        }
        run.first = static_cast<int>(n);
        return true;
      }
      break;
    case CommandRun::Convert:
      if (option == "--FIRST-LINE") {
        if (value == nullptr || !ReadNumber(*value, 9, n) || n < 1) {
          error =
              "--first-line wants the number of the list's line that begins the first "
              "record, from 1";
          return false;
        }
        run.firstLine = n;
        return true;
      }
      if (option == "--CENTURY") {
        if (value == nullptr || value->size() != 2 || !ReadNumber(*value, 2, n)) {
          error = "--century wants the first two digits of the years, as 19";
          return false;
        }
        run.century = *value;
        return true;
      }
      break;
    default: break;
  }
  known = false;
  return false;
}

}  // namespace

CommandRun CommandRunOf(const std::vector<Text>& arguments) {
  if (arguments.empty()) return CommandRun::None;
  const Text first = UpperCase(arguments[0]);
  if (first == "--LABELS") return CommandRun::Labels;
  if (first == "--CALIBRATE") return CommandRun::Calibrate;
  if (first == "--CONVERT") return CommandRun::Convert;
  if (first == "--SORT") return CommandRun::Sort;
  return CommandRun::None;
}

bool ReadCommandRun(const std::vector<Text>& arguments, CommandRunArguments& run,
                    std::string& error) {
  run = CommandRunArguments();
  run.command = CommandRunOf(arguments);
  const std::string command = arguments[0].str();
  size_t i = 1;
  for (; i < arguments.size() && arguments[i].view().starts_with("--"); ++i) {
    const Text option = UpperCase(arguments[i]);
    const Text* value = i + 1 < arguments.size() ? &arguments[i + 1] : nullptr;
    bool known = false;
    if (ReadOption(option, value, run, error, known)) {
      ++i;
      continue;
    }
    if (!known) error = "\"" + arguments[i].str() + "\" is not an option of " + command;
    return false;
  }
  std::vector<Text> names;
  for (; i < arguments.size(); ++i) {
    if (arguments[i].view().starts_with("--")) {
      error =
          "\"" + arguments[i].str() + "\": the options of " + command + " come before its names";
      return false;
    }
    names.push_back(UpperCase(arguments[i]));
  }
  if (run.command == CommandRun::Convert || run.command == CommandRun::Sort) {
    if (names.size() != 2) {
      error = run.command == CommandRun::Convert
                  ? "--convert wants the file to convert and the directory of the address files"
                  : "--sort wants the directory of the address files and that of the sorted files";
      return false;
    }
    run.input = names[0];
    run.directory = names[1];
    return true;
  }
  const bool calibrate = run.command == CommandRun::Calibrate;
  const size_t wanted = calibrate ? 1 : 2;
  if (names.size() != wanted && names.size() != wanted + 1) {
    error = calibrate ? "--calibrate wants an output file, and a sheet before it if any"
                      : "--labels wants an address file and an output file";
    return false;
  }
  if (names.size() == wanted + 1) {
    run.sheet = names.front();
    names.erase(names.begin());
    const LabelSheet* sheet = FindLabelSheet(run.sheet.view());
    if (sheet == nullptr) {
      error = "\"" + run.sheet.str() + "\" is not a label sheet this version knows (" +
              LabelSheetList() + ")";
      return false;
    }
    if (run.first > sheet->Labels()) {
      error = "--first " + std::to_string(run.first) + ": sheet " + std::string(sheet->part) +
              " holds labels 1 to " + std::to_string(sheet->Labels());
      return false;
    }
  }
  if (!calibrate) run.addresses = names.front();
  run.output = names.back();
  if (!IsPdfOutputName(run.output) && !(run.output == "NUL" && !calibrate)) {
    error = "\"" + arguments.back().str() + "\": the output must be a PDF, its name ending in .PDF";
    return false;
  }
  return true;
}

void RunLabels(Program& p, const std::vector<Text>& arguments) {
  CommandRunArguments run;
  std::string error;
  if (!ReadCommandRun(arguments, run, error)) {
    p.platform.WriteErrorLine(error);
    RestoreAndExit(p, 2);
  }
  // The sheet of the setting is known only now.
  if (run.first > 0 && run.sheet.empty()) {
    const LabelSheet& sheet = SheetForLabels(p);
    if (run.first > sheet.Labels()) {
      p.platform.WriteErrorLine("--first " + std::to_string(run.first) + ": sheet " +
                                std::string(sheet.part) + " holds labels 1 to " +
                                std::to_string(sheet.Labels()));
      RestoreAndExit(p, 2);
    }
  }
  ShowRunBanners(p);
  const MailerFiles files{Text(), run.addresses, run.output, &GenerationSources()};
  EndProgramAfterRun(p, run.command == CommandRun::Calibrate
                            ? WriteCalibrationPage(p, run.output, run.sheet)
                            : GenerateLabels(p, files, run.sheet, run.first));
}

void RunScriptedOption(Program& p, const std::vector<Text>& arguments) {
  CommandRunArguments run;
  std::string error;
  if (!ReadCommandRun(arguments, run, error)) {
    p.platform.WriteErrorLine(error);
    RestoreAndExit(p, 2);
  }
  OptionRun option;
  option.scripted = true;
  option.input = run.input;
  option.directory = run.command == CommandRun::Sort ? run.input : run.directory;
  option.target = run.directory;
  option.firstLine = run.firstLine;
  option.century = run.century.empty() ? Text(kCenturyByYear) : run.century;
  p.optionRun = &option;
  p.EchoPackedText = false;
  if (run.command == CommandRun::Sort) {
    SortAddressFiles(p);
  } else {
    const Text name = run.input;
    // The list's kind is its name's: a dBase file ends in .DBF.
    if (name.size() > 4 && name.view().ends_with(".DBF"))
      ConvertDbaseFile(p);
    else
      ConvertAsciiList(p);
  }
  p.optionRun = nullptr;
  if (option.cause.empty() && !option.done)
    p.platform.WriteErrorLine(
        "", run.input,
        ": the run stopped before its end (code " + std::to_string(kGeneralFailure) + ")");
  RestoreAndExit(p, option.cause.empty() && option.done ? 0 : 1);
}

}  // namespace pt
