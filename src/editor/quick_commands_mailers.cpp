// ^Q^G: generate mailers from the editor. The generator writes on the
// screen, so the screen is saved around it and put back; the text is apart
// from the generator's work area and stays as it is.
#include <cstring>
#include <string>

#include "editor/edit_screen.h"
#include "editor/quick_commands.h"
#include "editor/text_rescue.h"
#include "mailer/mailer.h"

namespace pt {

namespace {

// The memory a copy of the text takes is charged as well, so that the
// refusal comes where it always did.
constexpr uint32_t kTextCopyBytes = BufferLimit;
constexpr std::string_view kNoMemoryText =
    "NOT ENOUGH MEMORY TO SAVE THE EDIT TEXT--MAILERS NOT GENERATED";

// False after Esc.
bool AskGenerationName(EditorSession& s, Text& name, std::string_view purpose,
                       bool wildcards = false) {
  ClearArea(s.program);
  return !AskFileName(s.program, name, purpose, wildcards).Cancelled();
}

// The label of the sheet the labels begin on: Enter takes the one the last
// run of the sheet left free, which the question shows.
int AskFirstLabel(EditorSession& s) {
  const LabelSheet& sheet = SheetForLabels(s.program);
  const int remembered = RememberedFirstLabel(s.program.platform, sheet);
  for (;;) {
    ClearArea(s.program);
    Write(s.program, "First label on the sheet [cr]|n? " + std::to_string(remembered));
    WriteLineEnd(s.program);
    const Text entry = EnterDigits(s, 4);
    if (entry.empty()) return remembered;
    const long n = DigitsValue(entry);
    if (n >= 1 && n <= sheet.Labels()) return static_cast<int>(n);
    s.program.platform.Beep();
  }
}

}  // namespace

void GenerateMailersFromEditor(EditorSession& s) {
  SavedPosition& position = EditorPosition(s);
  if (!CommitLine(s)) return;
  if (!ConfirmInPrompt(s, "Confirm \"generating\" mailers (Y)es/(N)o?")) return;
  // Without the memory the run is refused: before the user types three
  // names for nothing.
  if (s.program.Memory.Free() < kVideoBytes + kTextCopyBytes) {
    ShowMessage(s.program, kNoMemoryText, PromptError, position);
    return;
  }
  MailerFiles& files = s.mailerFiles;
  const MailerFiles before = files;
  // The addresses may be several files: OUT\*.SRT. Esc at a name ends the
  // command as N does, the names as they were.
  if (!AskGenerationName(s, files.TemplateFileName, ".TEM file") ||
      !AskGenerationName(s, files.AddressFileName, ".ADR file", true) ||
      !AskGenerationName(s, files.OutputFileName, "output file")) {
    files = before;
    ShowMessage(s.program, Text(), ClosePrompt, position);
    return;
  }
  // Labels take the addresses alone: the template is not used.
  const bool labels = IsLabelsOutputName(files.OutputFileName);
  const int first = labels ? AskFirstLabel(s) : 0;
  ClearArea(s.program);

  BudgetBlock screen(s.program.Memory, kVideoBytes);
  BudgetCharge text(s.program.Memory, kTextCopyBytes);
  if (!screen || !text) {
    ShowMessage(s.program, kNoMemoryText, PromptError, position);
    return;
  }
  std::memcpy(screen.data(), s.program.platform.VideoMemory(), kVideoBytes);

  // The text stays as it is, and a lost terminal rescues it as ever.
  AwaitKeyAfterRun(s.program, labels ? GenerateLabels(s.program, files, Text(), first)
                                     : GenerateMailers(s.program, files));

  std::memcpy(s.program.platform.VideoMemory(), screen.data(), kVideoBytes);
  SelectMessageArea(s.program);
  ShowMessage(s.program, Text(), ClosePrompt, position);
}

}  // namespace pt
