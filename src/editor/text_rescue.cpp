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
  const uint16_t lineEnd = e.text.LineEndAt(e.text.Cursor().start);
  std::string saved(text + 1, e.text.Cursor().start - 1);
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

// How far a rescue file was written: the code, and the bytes the file took.
struct Written {
  Byte code = kOk;
  uint32_t bytes = 0;
};

Written WriteWhole(Program& p, FileHandle file, const std::string& text) {
  Written written;
  written.code = p.platform.WriteFile(file, reinterpret_cast<const Byte*>(text.data()),
                                      static_cast<uint32_t>(text.size()), written.bytes);
  if (written.code == kOk && written.bytes != text.size()) written.code = kWriteFault;
  const Byte closeCode = p.platform.CloseFile(file);
  if (written.code == kOk) written.code = closeCode;
  return written;
}

// Creates the first free name of the series and writes text to it: how far
// it went, with the last name tried.
Written WriteRescueFile(Program& p, const std::string& text, Text& name) {
  Written written{kFileExists, 0};
  for (int suffix = 0; suffix <= kMaxRescueSuffix && written.code == kFileExists; ++suffix) {
    name = Text(kRescueName);
    if (suffix > 0) name += Text("." + std::to_string(suffix));
    FileHandle file = kNoFile;
    written.code = p.platform.CreateFile(name, CreateMode::Exclusive, file);
    if (written.code == kOk) {
      written = WriteWhole(p, file, text);
      // An empty file would only hide that nothing could be kept.
      if (written.code != kOk && written.bytes == 0) p.platform.DeleteFile(name);
    }
  }
  return written;
}

bool RescueText(Program& p, const std::string& text) {
  if (Fingerprint(text) == Editor(p).keptTextFingerprint) return false;
  // Where the user started the program is where they will look for it.
  if (!p.StartDirectory.empty()) p.platform.ChangeDirectory(p.StartDirectory);
  Text name;
  const Written written = WriteRescueFile(p, text, name);
  const std::string code = " (code " + std::to_string(written.code) + ")";
  if (written.code == kOk) {
    p.platform.WriteErrorLine("the unsaved edit text is in ", name);
  } else if (written.bytes == 0) {
    p.platform.WriteErrorLine("", name, ": the unsaved edit text could not be written" + code);
  } else if (written.bytes < text.size()) {
    p.platform.WriteErrorLine("", name,
                              ": the unsaved edit text is incomplete, " +
                                  std::to_string(written.bytes) + " of " +
                                  std::to_string(text.size()) + " bytes" + code);
  } else {
    // Every byte was taken, but the close failed.
    p.platform.WriteErrorLine("", name, ": the unsaved edit text may be incomplete" + code);
  }
  return true;
}

// The editor's own rescue: the text as ^KS would write it.
class EditTextRescue final : public LostTerminalRescue {
 public:
  bool Rescue(Program& p) override { return RescueText(p, TextAsSaved(p)); }
};

// It holds nothing of its own, so one serves every program.
EditTextRescue g_editTextRescue;

}  // namespace

void StartTextRescue(Program& p) {
  KeepTextAsUnchanged(p);
  p.rescue = &g_editTextRescue;
  p.platform.SetRescueWanted(true);
}

void StopTextRescue(Program& p) {
  p.rescue = nullptr;
  p.platform.SetRescueWanted(false);
}

void KeepTextAsUnchanged(Program& p) {
  Editor(p).keptTextFingerprint = Fingerprint(TextAsSaved(p));
}

}  // namespace pt
