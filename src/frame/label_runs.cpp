#include "frame/label_runs.h"

#include "frame/frame.h"
#include "frame/runs.h"
#include "mailer/mailer.h"

namespace pt {

const std::string_view kLabelRunUsage =
    "Usage: parceltron --labels [--first N] [SHEET] ADDRESSES OUTPUT.PDF\n"
    "       parceltron --calibrate [SHEET] OUTPUT.PDF\n";

namespace {

bool ReadNumber(const Text& t, int& n) {
  if (t.empty() || t.size() > 4) return false;
  n = 0;
  for (int i = 0; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    n = n * 10 + (t[i] - '0');
  }
  return true;
}

}  // namespace

bool IsLabelRun(const std::vector<Text>& arguments) {
  if (arguments.empty()) return false;
  const Text first = UpperCase(arguments[0]);
  return first == "--LABELS" || first == "--CALIBRATE";
}

bool ReadLabelRun(const std::vector<Text>& arguments, LabelRunArguments& run, std::string& error) {
  run = LabelRunArguments();
  run.calibrate = UpperCase(arguments[0]) == "--CALIBRATE";
  std::vector<Text> names;
  bool firstGiven = false;
  for (size_t i = 1; i < arguments.size(); ++i) {
    const Text a = UpperCase(arguments[i]);
    if (a == "--FIRST" && !run.calibrate) {
      if (i + 1 == arguments.size() || !ReadNumber(arguments[i + 1], run.first) || run.first < 1) {
        error = "--first wants the number of a label on the sheet, from 1";
        return false;
      }
      firstGiven = true;
      ++i;
    } else if (a.view().starts_with("--")) {
      error = "\"" + arguments[i].str() + "\" is not an option of " + arguments[0].str();
      return false;
    } else {
      names.push_back(a);
    }
  }
  const size_t wanted = run.calibrate ? 1 : 2;
  if (names.size() != wanted && names.size() != wanted + 1) {
    error = run.calibrate ? "--calibrate wants an output file, and a sheet before it if any"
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
    if (firstGiven && run.first > sheet->Labels()) {
      error = "--first " + std::to_string(run.first) + ": sheet " + std::string(sheet->part) +
              " holds labels 1 to " + std::to_string(sheet->Labels());
      return false;
    }
  }
  if (!run.calibrate) run.addresses = names.front();
  run.output = names.back();
  if (!IsPdfOutputName(run.output) && !(run.output == "NUL" && !run.calibrate)) {
    error = "\"" + arguments.back().str() + "\": the output must be a PDF, its name ending in .PDF";
    return false;
  }
  return true;
}

void RunLabels(Program& p, const std::vector<Text>& arguments) {
  LabelRunArguments run;
  std::string error;
  if (!ReadLabelRun(arguments, run, error)) {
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
  ShowFirstBanner(p);
  WriteLineEnd(p);
  WriteLineEnd(p);
  ShowSecondBanner(p);
  WriteLineEnd(p);
  WriteLineEnd(p);
  const MailerFiles files{Text(), run.addresses, run.output};
  EndProgramAfterRun(p, run.calibrate ? WriteCalibrationPage(p, run.output, run.sheet)
                                      : GenerateLabels(p, files, run.sheet, run.first));
}

}  // namespace pt
