#pragma once
// The editor on the headless platform with a text put straight into it:
// keys in (through the key loop, or to a ^Q or ^K command), text, markers,
// screen rows and files out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "editor/edit_screen.h"
#include "editor/editor.h"
#include "editor/keymap.h"
#include "platform/headless/headless_platform.h"
#include "support/key_script.h"

namespace pt {

inline constexpr int kMessageRow = kScreenLayout.message.top;
// The screen row that shows the cursor line.
inline constexpr int kCursorScreenRow = kScreenLayout.edit.top - 1 + CursorRow;

using Lines_ = std::vector<std::string>;

// Lines joined with CR LF, each ended.
inline std::string Joined(const Lines_& lines) {
  std::string body;
  for (const std::string& line : lines) body += line + "\r\n";
  return body;
}

// Lines "L1" .. "Ln".
inline Lines_ NumberedLines(int n) {
  Lines_ lines;
  for (int i = 1; i <= n; ++i) lines.push_back("L" + std::to_string(i));
  return lines;
}

// A name typed into the file dialog and confirmed.
inline std::string TypedName(const std::string& name) { return name + "\r\r"; }

// Filler lines of at most MaxLineLength characters that take exactly bytes
// bytes with their line ends (0 or at least 2).
inline Lines_ FillerLines(int bytes, char fill = 'f') {
  Lines_ lines;
  while (bytes >= 2) {
    int n = std::min(bytes - 2, MaxLineLength);
    if (bytes - (n + 2) == 1) --n;  // leave room for one more whole line
    lines.push_back(std::string(n, fill));
    bytes -= n + 2;
  }
  return lines;
}

// Replaces the text by these lines: cursor on line 1, window and status
// drawn as a user's moves would leave them.
inline void SetTextLines(EditorSession& e, const Lines_& lines) {
  const std::string body = Joined(lines);
  e.text.Clear();
  // The empty line's line end gives way to the lines.
  e.text.Replace(1, 2, reinterpret_cast<const Byte*>(body.data()),
                 static_cast<uint32_t>(body.size()));
  ResetEditState(e);
  e.text.SetLineText(e.text.LineAt(1));
  e.text.KeepLineLength();
  RedrawWindow(e);
  ShowStatus(e);
  e.history.Start(e);
}

// The headless platform with a hook run after every directory search, to
// change the disk between a command's search and its open.
class SearchHookPlatform : public HeadlessPlatform {
 public:
  std::function<void()> afterSearch;
  Byte FindFirst(const Text& pattern, Byte mask, DirSearch& search, DirEntryInfo& found) override {
    const Byte code = HeadlessPlatform::FindFirst(pattern, mask, search, found);
    if (afterSearch) afterSearch();
    return code;
  }
  // Each open or create of the printer is one print job.
  int printJobs = 0;
  Byte OpenFile(const Text& name, OpenMode mode, FileHandle& handle) override {
    if (DeviceOf(name) == Device::Prn) ++printJobs;
    return HeadlessPlatform::OpenFile(name, mode, handle);
  }
  Byte CreateFile(const Text& name, CreateMode mode, FileHandle& handle) override {
    if (DeviceOf(name) == Device::Prn) ++printJobs;
    return HeadlessPlatform::CreateFile(name, mode, handle);
  }
};

// Whether the screen text holds the message as the program shows it.
inline ::testing::AssertionResult ShowsMessage(const std::string& screen,
                                               const std::string& message) {
  const std::string shown = std::string(TitlePrefix) + message;
  if (screen.find(shown) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << shown << "\" not in:\n" << screen;
}

// The names ^KL and ^KR refuse to read in, and the message each gives; both
// take a file in through the same checks. A load of a missing file is no
// refusal: it starts a new text of that name (nullptr).
struct TransferRefusal {
  const char* name;
  const char* loadMessage;
  const char* readMessage;
};
inline constexpr const char* kDeviceRefused = "I CANNOT LOAD THE CON, PRN, OR NUL DOS DEVICE FILES";
inline constexpr const char* kNotAFile = "I CANNOT LOAD A VOLUME ID OR DIRECTORY FILE";
inline constexpr const char* kNoRoom = "ZERO LENGTH FILE OR NOT ENOUGH ROOM TO READ IN FILE";
inline constexpr const char* kNotFound = "FILE ACCESS ERROR OR FILE NOT FOUND";
inline constexpr TransferRefusal kTransferRefusals[] = {
    {"CON", kDeviceRefused, kDeviceRefused},
    {"PRN", kDeviceRefused, kDeviceRefused},
    {"NUL", kDeviceRefused, kDeviceRefused},
    {"MISSING.TXT", nullptr, kNotFound},
    {"C:\\NODIR\\X.TXT", "FILE ACCESS ERROR", kNotFound},
    {"DOCS", kNotAFile, kNotAFile},
    {"EMPTY.TXT", kNoRoom, kNoRoom},
};

class EditorTest : public ::testing::Test {
 protected:
  SearchHookPlatform platform;
  std::unique_ptr<Program> program = std::make_unique<Program>(platform);
  Program& p = *program;
  EditorMemory memory;
  std::unique_ptr<EditorSession> session = std::make_unique<EditorSession>(p, memory);
  EditorSession& e = *session;
  bool left = false;  // the user confirmed leaving

  void SetUp() override { OpenEditor(e); }

  // --- The text.
  void SetText(const Lines_& lines) { SetTextLines(e, lines); }
  // The lines, then filler lines, so that the text leaves exactly freeBytes free.
  void SetTextLeavingFree(const Lines_& lines, int freeBytes) {
    Lines_ all = lines;
    for (std::string& filler :
         FillerLines(BufferLimit - 1 - freeBytes - static_cast<int>(Joined(lines).size())))
      all.push_back(std::move(filler));
    SetText(all);
    ASSERT_EQ(FreeBytes(), freeBytes);
  }

  // Puts the cursor on line n (from 1) as a user's moves would.
  void GoToLine(int n) {
    e.text.SetCursor({1, 1});
    for (int i = 1; i < n; ++i) {
      ASSERT_TRUE(e.text.StepCursorDown()) << "the text has no line " << n;
    }
    ResetColumn(e);
    PutCursorLineOnCursorRow(e);
    RedrawWindow(e);
    e.text.SetLineText(e.text.LineAt(e.text.Cursor().start));
    e.text.SetLineChanged(false);
    ShowStatus(e);
    e.history.Start(e);
  }

  // Marks lines first to last as the block, as ^KB and ^KK would.
  void MarkBlock(int first, int last) {
    const uint16_t keepStart = e.text.Cursor().start, keepNo = e.text.Cursor().lineNo;
    GoToLine(first);
    e.text.SetBlockBegin(e.text.Cursor());
    GoToLine(last);
    e.text.SetBlockEnd(e.text.Cursor());
    e.text.SetCursor({keepStart, keepNo});
    e.text.SetLineText(e.text.LineAt(e.text.Cursor().start));
    e.history.Start(e);
  }

  // The stored text without the end marker, and its lines read from it
  // (without their line ends).
  std::string TextBytes() const {
    return std::string(reinterpret_cast<const char*>(e.text.Data(1)), e.text.End() - 1);
  }
  Lines_ Lines() const { return LinesOf(TextBytes()); }
  int FreeBytes() const { return BufferLimit - e.text.End(); }

  // --- Keys.
  // Feeds keys to the key loop until they are used up. A command still
  // waiting when they run out is abandoned, so give each command all of its
  // keys in one call.
  template <class... Parts>
  void Press(const Parts&... keys) {
    platform.PushKeys(KeyScript(keys...));
    try {
      while (platform.PendingKeys() > 0 && !left) left = HandleEditorKey(e, ReadEditorKey(e));
    } catch (const KeyScriptEnded&) {
    }
  }
  template <class... Parts>
  void PressTimes(int times, const Parts&... keys) {
    for (int i = 0; i < times; ++i) Press(keys...);
  }
  // The keys after ^Q or ^K, straight to the prefix's command.
  template <class... Parts>
  void Quick(const Parts&... keys) {
    platform.PushKeys(KeyScript(keys...));
    RunQuickCommand(e);
    ShowChanges(e);
  }
  template <class... Parts>
  void Block(const Parts&... keys) {
    platform.PushKeys(KeyScript(keys...));
    RunBlockCommand(e);
    ShowChanges(e);
  }

  // --- The screen.
  std::string Row(int row) const { return platform.RowTrimmed(row); }
  std::string CursorRowText() const { return Row(kCursorScreenRow); }
  std::string StatusRow() const { return Row(kScreenLayout.status.top); }
  std::string FileNameRow() const { return Row(kScreenLayout.fileName.top); }
  std::string MessageRow(int n = 1) const { return Row(kMessageRow + n - 1); }
  std::string MessageText() const {
    std::string text;
    for (int row = kMessageRow; row <= kScreenRows; ++row) text += Row(row) + "\n";
    return text;
  }
  // Screen column of the cursor on the cursor row, or -1 elsewhere.
  int CursorScreenColumn() const {
    return platform.CursorRow() == CursorRow + 1 ? platform.CursorColumn() : -1;
  }
  // Whether the message was shown at some time during the test.
  ::testing::AssertionResult WasShown(const std::string& message) const {
    return ShowsMessage(platform.StreamText(), message);
  }
  // Runs a command until it waits for a key beyond the script, and returns
  // what MessageArea shows the user at that moment.
  template <class Command>
  std::string ShownWhenWaiting(Command command) {
    EXPECT_THROW(command(), KeyScriptEnded);
    return MessageText();
  }

  // What every command must leave behind: a well-formed text, every key of
  // the script used, and the dynamic memory given back.
  void ExpectSound() const {
    EXPECT_EQ(e.text[0], kLf);
    ASSERT_GE(e.text.End(), 3);
    ASSERT_LE(e.text.End(), BufferLimit);
    EXPECT_EQ(e.text[e.text.End()], kEndOfFileMark);
    EXPECT_EQ(e.text[e.text.End() - 2], kCr);
    EXPECT_EQ(e.text[e.text.End() - 1], kLf);
    for (const std::string& line : Lines()) {
      EXPECT_LE(line.size(), static_cast<size_t>(MaxLineLength));
      EXPECT_EQ(line.find_first_of(std::string("\0\a\b\r\n", 5)), std::string::npos) << line;
    }
    EXPECT_EQ(platform.PendingKeys(), 0u);
    EXPECT_EQ(p.Memory.Free(), p.Memory.Capacity());
    EXPECT_EQ(platform.OpenFileCount(), 0);
  }

 private:
  static Lines_ LinesOf(const std::string& body) {
    Lines_ lines;
    size_t start = 0;
    for (size_t end; (end = body.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(body.substr(start, end - start));
    return lines;
  }
};

}  // namespace pt
