// ^Q^G: generate mailers from the editor. The generator works in TextBuffer
// and writes on the screen, so both are saved around it and put back.
#include <cstring>

#include "editor/quick_commands.h"
#include "editor/text_rescue.h"
#include "mailer/mailer.h"
#include "platform/ascii.h"

namespace pt {

namespace {

constexpr uint32_t kTextCopyBytes = BufferLimit;
constexpr std::string_view kNoMemoryText =
    "NOT ENOUGH MEMORY TO SAVE THE EDIT TEXT--MAILERS NOT GENERATED";

void AskGenerationName(Program& p, Text& name, std::string_view purpose) {
  ClearArea(p);
  AskFileName(p, name, purpose);
}

}  // namespace

void GenerateMailersFromEditor(Program& p) {
  EditorState& e = p.editor;
  SavedPosition& position = EditorPosition(p);
  if (!CommitLine(p)) return;
  if (!ConfirmInPrompt(p, "Confirm \"generating\" mailers (Y)es/(N)o?")) return;
  // Without its copies the generator would destroy the text: refuse before
  // the user types three names for nothing.
  if (p.Memory.Free() < kVideoBytes + kTextCopyBytes) {
    ShowMessage(p, kNoMemoryText, PromptError, position);
    return;
  }
  AskGenerationName(p, MailerOf(p).TemplateFileName, ".TEM file");
  AskGenerationName(p, MailerOf(p).AddressFileName, ".ADR file");
  AskGenerationName(p, MailerOf(p).OutputFileName, "output file");
  ClearArea(p);

  BudgetBlock screen(p.Memory, kVideoBytes);
  BudgetBlock text(p.Memory, kTextCopyBytes);
  if (!screen || !text) {
    ShowMessage(p, kNoMemoryText, PromptError, position);
    return;
  }
  std::memcpy(screen.data(), p.platform.VideoMemory(), kVideoBytes);
  std::memcpy(text.data(), p.TextBuffer.data() + 1, e.TextEnd);

  {
    // The line is committed: the copy is what ^KS would write.
    RescueFromCopy rescue(p, text.data(), e.TextEnd);
    GenerateMailers(p);
  }

  std::memcpy(p.TextBuffer.data() + 1, text.data(), e.TextEnd);
  p.TextBuffer[0] = kLf;  // the sentinel of every backward line scan
  std::memcpy(p.platform.VideoMemory(), screen.data(), kVideoBytes);
  SelectMessageArea(p);
  ShowMessage(p, Text(), ClosePrompt, position);
}

}  // namespace pt
