#include "editor/text_rescue.h"

#include <string>

#include "editor/editor_state.h"

namespace pt {

namespace {

constexpr std::string_view kRescueName = "PARCELTRON.SAV";
// PARCELTRON.SAV.1 to .999 after it.
constexpr int kMaxRescueSuffix = 999;

// The bytes ^KS would write now: the stored text with the cursor line's
// uncommitted copy in place of its line, trailing spaces dropped as a commit
// drops them.
std::string TextAsSaved(const Program& p) {
  const EditorState& e = Editor(p);
  const auto* text = reinterpret_cast<const char*>(e.text.Data(0));
  if (!e.LineChanged) return std::string(text + 1, e.text.End());
  std::string_view line = e.LineText.view();
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  const uint16_t lineEnd = e.text.LineEndAt(e.text.cursor.start);
  std::string saved(text + 1, e.text.cursor.start - 1);
  saved += line;
  saved.append(text + lineEnd, e.text.End() - lineEnd + 1);
  return saved;
}

uint64_t Fingerprint(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

Byte WriteWhole(Program& p, FileHandle file, const std::string& bytes) {
  uint32_t done = 0;
  Byte code = p.platform.WriteFile(file, reinterpret_cast<const Byte*>(bytes.data()),
                                   static_cast<uint32_t>(bytes.size()), done);
  if (code == kOk && done != bytes.size()) code = kWriteFault;
  const Byte closeCode = p.platform.CloseFile(file);
  return code != kOk ? code : closeCode;
}

// Creates the first free name of the series and writes text to it: the code
// and the last name tried.
Byte WriteRescueFile(Program& p, const std::string& text, Text& name) {
  Byte code = kFileExists;
  for (int suffix = 0; suffix <= kMaxRescueSuffix && code == kFileExists; ++suffix) {
    name = Text(kRescueName);
    if (suffix > 0) name += Text("." + std::to_string(suffix));
    FileHandle file = kNoFile;
    code = p.platform.CreateFile(name, CreateMode::Exclusive, file);
    if (code == kOk) code = WriteWhole(p, file, text);
  }
  return code;
}

bool RescueEditText(Program& p) {
  const std::string text = TextAsSaved(p);
  if (Fingerprint(text) == Editor(p).KeptTextFingerprint) return false;
  // Where the user started the program is where they will look for it.
  if (!p.StartDirectory.empty()) p.platform.ChangeDirectory(p.StartDirectory);
  Text name;
  const Byte code = WriteRescueFile(p, text, name);
  if (code == kOk) {
    p.platform.NoteAtExit("PARCELTRON: the unsaved edit text is in ", name);
  } else {
    p.platform.NoteAtExit("PARCELTRON: DOS error " + std::to_string(code) +
                              ": the unsaved edit text could not be written to ",
                          name);
  }
  return true;
}

}  // namespace

void StartTextRescue(Program& p) {
  KeepTextAsUnchanged(p);
  p.RescueText = &RescueEditText;
  p.platform.SetRescueWanted(true);
}

void StopTextRescue(Program& p) {
  p.RescueText = nullptr;
  p.platform.SetRescueWanted(false);
}

void KeepTextAsUnchanged(Program& p) { Editor(p).KeptTextFingerprint = Fingerprint(TextAsSaved(p)); }

}  // namespace pt
