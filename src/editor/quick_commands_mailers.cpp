// ^Q^G: generate mailers from the editor. The generator writes on the
// screen, so the screen is saved around it and put back; the text is apart
// from the generator's work area and stays as it is.
#include <cstring>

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

void AskGenerationName(Program& p, Text& name, std::string_view purpose) {
  ClearArea(p);
  AskFileName(p, name, purpose);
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
  AskGenerationName(p, files.TemplateFileName, ".TEM file");
  AskGenerationName(p, files.AddressFileName, ".ADR file");
  AskGenerationName(p, files.OutputFileName, "output file");
  ClearArea(p);

  BudgetBlock screen(p.Memory, kVideoBytes);
  BudgetCharge text(p.Memory, kTextCopyBytes);
  if (!screen || !text) {
    ShowMessage(p, kNoMemoryText, PromptError, position);
    return;
  }
  std::memcpy(screen.data(), p.platform.VideoMemory(), kVideoBytes);

  // The text stays as it is, and a lost terminal rescues it as ever.
  AwaitKeyAfterRun(p, GenerateMailers(p, files));

  std::memcpy(p.platform.VideoMemory(), screen.data(), kVideoBytes);
  SelectMessageArea(p);
  ShowMessage(p, Text(), ClosePrompt, position);
}

}  // namespace pt
