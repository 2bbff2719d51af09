#include "editor/text_rescue.h"

#include <algorithm>
#include <string>

#include "editor/editor_state.h"

namespace pt {

namespace {

constexpr std::string_view kRescueName = "PARCELTRON.SAV";
// PARCELTRON.SAV.1 to .999 after it.
constexpr int kMaxRescueSuffix = 999;

using Pieces = EditText::SavedPieces;
static_assert(std::tuple_size_v<Pieces> == CrashRescue::kPieces);

std::string TextAsSaved(const EditorSession& s) {
  std::string saved;
  for (const ByteRun& piece : s.text.AsSaved())
    saved.append(reinterpret_cast<const char*>(piece.bytes), piece.count);
  return saved;
}

// How far a rescue file was written: the code, and the bytes the file took.
struct Written {
  Byte code = kOk;
  uint32_t bytes = 0;
};

Written WriteWhole(EditorSession& s, FileHandle file, const std::string& text) {
  Written written;
  written.code = s.program.platform.WriteFile(file, reinterpret_cast<const Byte*>(text.data()),
                                              static_cast<uint32_t>(text.size()), written.bytes);
  if (written.code == kOk && written.bytes != text.size()) written.code = kWriteFault;
  const Byte closeCode = s.program.platform.CloseFile(file);
  if (written.code == kOk) written.code = closeCode;
  return written;
}

// Creates the first free name of the series and writes text to it: how far
// it went, with the last name tried.
Written WriteRescueFile(EditorSession& s, const std::string& text, Text& name) {
  Written written{kFileExists, 0};
  for (int suffix = 0; suffix <= kMaxRescueSuffix && written.code == kFileExists; ++suffix) {
    name = Text(kRescueName);
    if (suffix > 0) name += Text("." + std::to_string(suffix));
    FileHandle file = kNoFile;
    written.code = s.program.platform.CreateFile(name, CreateMode::Exclusive, file);
    if (written.code == kOk) {
      written = WriteWhole(s, file, text);
      // An empty file would only hide that nothing could be kept.
      if (written.code != kOk && written.bytes == 0) s.program.platform.DeleteFile(name);
    }
  }
  return written;
}

bool RescueText(EditorSession& s, const std::string& text) {
  if (!s.history.ChangedSinceSaved(s.text)) return false;
  // Where the user started the program is where they will look for it.
  if (!s.program.StartDirectory.empty())
    s.program.platform.ChangeDirectory(s.program.StartDirectory);
  Text name;
  const Written written = WriteRescueFile(s, text, name);
  const std::string code = " (code " + std::to_string(written.code) + ")";
  if (written.code == kOk) {
    s.program.platform.WriteErrorLine("the unsaved edit text is in ", name);
  } else if (written.bytes == 0) {
    s.program.platform.WriteErrorLine("", name,
                                      ": the unsaved edit text could not be written" + code);
  } else if (written.bytes < text.size()) {
    s.program.platform.WriteErrorLine("", name,
                                      ": the unsaved edit text is incomplete, " +
                                          std::to_string(written.bytes) + " of " +
                                          std::to_string(text.size()) + " bytes" + code);
  } else {
    // Every byte was taken, but the close failed.
    s.program.platform.WriteErrorLine("", name, ": the unsaved edit text may be incomplete" + code);
  }
  return true;
}

// The editor's own rescue: the text as ^KS would write it, when the
// terminal goes away and when the program crashes.
class EditTextRescue final : public LostTerminalRescue, public CrashRescue {
 public:
  bool Rescue(Program&) override {
    return session_ != nullptr && RescueText(*session_, TextAsSaved(*session_));
  }
  bool Pieces(ByteRun (&pieces)[kPieces]) const override {
    if (session_ == nullptr) return false;
    const EditText::SavedPieces saved = session_->text.AsSaved();
    std::copy(saved.begin(), saved.end(), pieces);
    return session_->history.MayHaveChangedSinceSaved(session_->text);
  }
  void For(EditorSession* session) { session_ = session; }

 private:
  EditorSession* session_ = nullptr;
};

// A crash's handler finds it here, in the one process.
EditTextRescue g_editTextRescue;

}  // namespace

void StartTextRescue(EditorSession& s) {
  KeepTextAsUnchanged(s);
  s.program.rescue = &g_editTextRescue;
  s.program.platform.SetRescueWanted(true);
  g_editTextRescue.For(&s);
  Text name = s.program.StartDirectory;
  if (!name.empty() && name[name.size() - 1] != '\\') name += Text("\\");
  s.program.platform.SetCrashRescue(&g_editTextRescue, name + Text(kRescueName));
}

void StopTextRescue(EditorSession& s) {
  s.program.platform.SetCrashRescue(nullptr);
  g_editTextRescue.For(nullptr);
  s.program.rescue = nullptr;
  s.program.platform.SetRescueWanted(false);
}

bool TextHasUnsavedChanges(const EditorSession& s) { return s.history.ChangedSinceSaved(s.text); }

void KeepTextAsUnchanged(EditorSession& s) { s.history.MarkSaved(s.text); }

}  // namespace pt
