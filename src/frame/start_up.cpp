#include "editor/editor.h"
#include "frame/command_runs.h"
#include "frame/frame.h"
#include "frame/imported_sources.h"
#include "frame/runs.h"
#include "mailer/mailer.h"

namespace pt {

namespace {

enum class RunKind { Introduction, Menu, Generation, Labels, ScriptedOption };

RunKind ChooseRun(const std::vector<Text>& arguments) {
  switch (CommandRunOf(arguments)) {
    case CommandRun::Labels:
    case CommandRun::Calibrate: return RunKind::Labels;
    case CommandRun::Convert:
    case CommandRun::Sort: return RunKind::ScriptedOption;
    case CommandRun::None: break;
  }
  if (arguments.size() == 3) return RunKind::Generation;
  if (arguments.size() == 1 && arguments[0].view().starts_with("/MENU")) return RunKind::Menu;
  return RunKind::Introduction;
}

}  // namespace

void RunIntroduction(Program& p) {
  ShowFirstBanner(p);
  ExpandPackedText(p, Text(), IntroPage1);
  ShowSecondBanner(p);
  WriteLineEnd(p);
  Write(p, PressAnyKeyText);
  WaitAnyKey(p);
  for (const PackedText* page : {&IntroPage2, &IntroPage3}) {
    ExpandPackedText(p, Text(), *page);
    WriteLineEnd(p);
    Write(p, PressAnyKeyText);
    WaitAnyKey(p);
  }
  ExpandPackedText(p, Text(), IntroPage4);
  WriteLineEnd(p);
  WriteLineEnd(p);
  Write(p, PressAnyKeyText);
  WaitAnyKey(p);
  WriteLineEnd(p);
  WriteLineEnd(p);
  RestoreAndExit(p, 0);
}

void RunGeneration(Program& p, const std::vector<Text>& arguments) {
  p.EchoPackedText = true;
  const MailerFiles files{arguments[0], arguments[1], arguments[2], &GenerationSources()};
  ShowRunBanners(p);
  EndProgramAfterRun(p, GenerateMailers(p, files));
}

void ShowRunBanners(Program& p) {
  ShowFirstBanner(p);
  WriteLineEnd(p);
  WriteLineEnd(p);
  ShowSecondBanner(p);
  WriteLineEnd(p);
  WriteLineEnd(p);
}

[[noreturn]] void RunProgram(Program& p, const std::vector<Text>& rawArguments) {
  std::vector<Text> arguments;
  for (const Text& a : rawArguments) arguments.push_back(UpperCase(a));

  p.InteractiveMode = true;
  p.EchoPackedText = true;
  p.platform.SetBreakCheck(false);
  p.console.snowSuppression = arguments.size() == 1 && arguments[0] == "/MENUC";
  p.platform.SetSnowSuppression(p.console.snowSuppression);
  ReadCursorShape(p, p.SavedCursorShape[0], p.SavedCursorShape[1]);
  Text start;
  if (p.platform.GetCurrentDirectory(0, start) == kOk) p.StartDirectory = start;
  p.SavedVideoMode = SaveVideoMode(p);
  if ((p.SavedVideoMode & 0xFF) != 7) RestoreVideoMode(p, 3);
  SelectFullScreenArea(p);

  Byte major = 0, minor = 0;
  p.platform.DosVersion(major, minor);
  if (major < 2) {
    ShowFirstBanner(p);
    ExpandPackedText(p, Text(), DosVersionScreen);
    WriteLineEnd(p);
    Write(p, PressAnyKeyText);
    WaitAnyKey(p);
    RestoreAndExit(p, 1);
  }

  switch (ChooseRun(arguments)) {
    case RunKind::Generation: RunGeneration(p, arguments); break;
    case RunKind::Labels: RunLabels(p, rawArguments); break;
    case RunKind::ScriptedOption: RunScriptedOption(p, rawArguments); break;
    case RunKind::Menu: RunMenu(p); break;
    case RunKind::Introduction: RunIntroduction(p); break;
  }
  RestoreAndExit(p, 0);
}

}  // namespace pt
