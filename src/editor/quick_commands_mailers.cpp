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
bool AskGenerationName(Program& p, Text& name, std::string_view purpose, bool wildcards = false) {
  ClearArea(p);
  return !AskFileName(p, name, purpose, wildcards).Cancelled();
}

// The label of the sheet the labels begin on: Enter takes the one the last
// run of the sheet left free, which the question shows.
int AskFirstLabel(Program& p) {
  const LabelSheet& sheet = SheetForLabels(p);
  const int remembered = RememberedFirstLabel(p.platform, sheet);
  for (;;) {
    ClearArea(p);
    Write(p, "First label on the sheet [cr]|n? " + std::to_string(remembered));
    WriteLineEnd(p);
    const Text entry = EnterDigits(p, 4);
    if (entry.empty()) return remembered;
    const long n = DigitsValue(entry);
    if (n >= 1 && n <= sheet.Labels()) return static_cast<int>(n);
    p.platform.Beep();
  }
}

}  // namespace

void GenerateMailersFromEditor(Program& p) {
  SavedPosition& position = EditorPosition(p);
  if (!CommitLine(p)) return;
  if (!ConfirmInPrompt(p, "Confirm \"generating\" mailers (Y)es/(N)o?")) return;
  // Without the memory the run is refused: before the user types three
  // names for nothing.
  if (p.Memory.Free() < kVideoBytes + kTextCopyBytes) {
    ShowMessage(p, kNoMemoryText, PromptError, position);
    return;
  }
  MailerFiles& files = Editor(p).mailerFiles;
  const MailerFiles before = files;
  // The addresses may be several files: OUT\*.SRT. Esc at a name ends the
  // command as N does, the names as they were.
  if (!AskGenerationName(p, files.TemplateFileName, ".TEM file") ||
      !AskGenerationName(p, files.AddressFileName, ".ADR file", true) ||
      !AskGenerationName(p, files.OutputFileName, "output file")) {
    files = before;
    ShowMessage(p, Text(), ClosePrompt, position);
    return;
  }
  // Labels take the addresses alone: the template is not used.
  const bool labels = IsLabelsOutputName(files.OutputFileName);
  const int first = labels ? AskFirstLabel(p) : 0;
  ClearArea(p);

  BudgetBlock screen(p.Memory, kVideoBytes);
  BudgetCharge text(p.Memory, kTextCopyBytes);
  if (!screen || !text) {
    ShowMessage(p, kNoMemoryText, PromptError, position);
    return;
  }
  std::memcpy(screen.data(), p.platform.VideoMemory(), kVideoBytes);

  // The text stays as it is, and a lost terminal rescues it as ever.
  AwaitKeyAfterRun(p, labels ? GenerateLabels(p, files, Text(), first) : GenerateMailers(p, files));

  std::memcpy(p.platform.VideoMemory(), screen.data(), kVideoBytes);
  SelectMessageArea(p);
  ShowMessage(p, Text(), ClosePrompt, position);
}

}  // namespace pt
