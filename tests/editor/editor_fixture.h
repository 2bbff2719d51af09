#pragma once
// A fresh program on the headless platform with the editor open, and helpers
// that put a text in and read the stored lines back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/edit_screen.h"
#include "editor/keymap.h"
#include "editor/editor.h"
#include "platform/headless/headless_platform.h"

namespace pt {

// Replaces the text by these lines, cursor on line 1, window redrawn.
inline void LoadLinesInto(Program& p, const std::vector<std::string>& lines) {
  uint16_t at = 1;
  for (const std::string& line : lines) {
    std::memcpy(&p.TextBuffer[at], line.data(), line.size());
    at = static_cast<uint16_t>(at + line.size());
    p.TextBuffer[at++] = 13;
    p.TextBuffer[at++] = 10;
  }
  p.TextBuffer[at] = 26;
  p.editor.TextEnd = at;
  ResetEditState(p);
  p.editor.LineText = LineAt(p, 1);
  RedrawWindow(p);
  ShowStatus(p);
}

// The stored text as lines (without their line ends).
inline std::vector<std::string> StoredLines(const Program& p) {
  std::vector<std::string> lines;
  uint16_t at = 1;
  for (;;) {
    lines.push_back(LineAt(p, at).str());
    const uint16_t before = at;
    NextLine(p, at);
    if (at == before) return lines;
  }
}

class EditorTest : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  std::unique_ptr<Program> program = std::make_unique<Program>(platform);
  Program& p = *program;
  EditorState& e = p.editor;
  bool left = false;  // the user confirmed leaving

  void SetUp() override { OpenEditor(p); }

  void LoadLines(const std::vector<std::string>& lines) { LoadLinesInto(p, lines); }

  // Lines whose text leaves exactly `free` bytes free (one long filler line
  // per 253 characters, then the given lines).
  void LoadWithFreeBytes(int free, const std::vector<std::string>& lines) {
    int used = 0;
    for (const std::string& l : lines) used += static_cast<int>(l.size()) + 2;
    int filler = BufferLimit - 1 - free - used;  // bytes of filler lines
    std::vector<std::string> all = lines;
    while (filler >= 2) {
      int n = std::min(filler - 2, MaxLineLength);
      if (filler - (n + 2) == 1) --n;  // leave room for one more whole line
      all.push_back(std::string(n, 'f'));
      filler -= n + 2;
    }
    LoadLines(all);
    ASSERT_EQ(BufferLimit - e.TextEnd, free);
  }

  std::vector<std::string> Lines() const { return StoredLines(p); }

  // Feeds keys to the key loop until they are used up. A command still
  // waiting when they run out is abandoned, so give each command all of its
  // keys in one call.
  void Press(std::string_view keys) {
    platform.PushKeys(keys);
    try {
      while (platform.PendingKeys() > 0 && !left) left = HandleEditorKey(p, ReadEditorKey(p));
    } catch (const KeyScriptEnded&) {
    }
  }
  void PressTimes(std::string_view keys, int times) {
    for (int i = 0; i < times; ++i) Press(keys);
  }

  std::string Row(int row) const { return platform.RowTrimmed(row); }
  // Screen column of the cursor on the cursor row, or -1 elsewhere.
  int CursorScreenColumn() const {
    return platform.CursorRow() == CursorRow + 1 ? platform.CursorColumn() : -1;
  }
};

}  // namespace pt
