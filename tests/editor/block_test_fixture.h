#pragma once
// An editor on the headless platform with a text put straight into it, for
// the tests of the ^Q and ^K commands: keys in, text, markers, screen rows
// and files out.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "editor/edit_screen.h"
#include "editor/keymap.h"
#include "platform/headless/headless_platform.h"

namespace pt {

inline constexpr int kMessageRow = 20;  // first screen row of MessageArea

// Lines joined with CR LF, each ended.
inline std::string Joined(const std::vector<std::string>& lines) {
  std::string body;
  for (const std::string& line : lines) body += line + "\r\n";
  return body;
}

// Lines "L1" .. "Ln".
inline std::vector<std::string> NumberedLines(int n) {
  std::vector<std::string> lines;
  for (int i = 1; i <= n; ++i) lines.push_back("L" + std::to_string(i));
  return lines;
}

// Whether the screen text holds the message as the program shows it.
inline ::testing::AssertionResult ShowsMessage(const std::string& screen, const std::string& message) {
  const std::string shown = std::string(TitlePrefix) + message;
  if (screen.find(shown) != std::string::npos) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << shown << "\" not in:\n" << screen;
}

// lines followed by filler lines, so that the text leaves exactly freeBytes
// free.
inline std::vector<std::string> PaddedToFree(std::vector<std::string> lines, int freeBytes) {
  int rest = BufferLimit - freeBytes - 1 - static_cast<int>(Joined(lines).size());
  while (rest > 255) {
    lines.push_back(std::string(200, 'f'));
    rest -= 202;
  }
  if (rest >= 2) lines.push_back(std::string(rest - 2, 'f'));
  return lines;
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

class EditorCommandTest : public ::testing::Test {
 protected:
  SearchHookPlatform platform;
  Program p{platform};
  EditorState& e = p.editor;

  void SetUp() override { StartEditor(p); }

  // body: the text's lines, each ended by CR LF. Cursor on line 1.
  void SetTextBytes(const std::string& body) {
    ASSERT_LE(body.size() + 1, static_cast<size_t>(BufferLimit));
    p.TextBuffer[0] = 10;
    std::memcpy(p.TextBuffer.data() + 1, body.data(), body.size());
    e.TextEnd = static_cast<uint16_t>(body.size() + 1);
    p.TextBuffer[e.TextEnd] = 26;
    ResetEditState(p);
    GoToLine(1);
  }
  void SetText(const std::vector<std::string>& lines) { SetTextBytes(Joined(lines)); }
  void SetTextLeavingFree(const std::vector<std::string>& lines, int freeBytes) {
    SetText(PaddedToFree(lines, freeBytes));
    ASSERT_EQ(FreeBytes(), freeBytes);
  }

  // Puts the cursor on line n (from 1) as a user's moves would.
  void GoToLine(int n) {
    e.CurLineStart = 1;
    e.CurLineNo = 1;
    for (int i = 1; i < n; ++i) {
      uint16_t next = e.CurLineStart;
      NextLine(p, next);
      ASSERT_NE(next, e.CurLineStart) << "the text has no line " << n;
      e.CurLineStart = next;
      ++e.CurLineNo;
    }
    ResetColumn(p);
    PutCursorLineOnCursorRow(p);
    RedrawWindow(p);
    e.LineText = LineAt(p, e.CurLineStart);
    e.LineChanged = false;
    ShowStatus(p);
  }

  // Marks lines first to last as the block, as ^KB and ^KK would.
  void MarkBlock(int first, int last) {
    const uint16_t keepStart = e.CurLineStart, keepNo = e.CurLineNo;
    GoToLine(first);
    e.BlockBegin = e.CurLineStart;
    e.BlockBeginLineNo = e.CurLineNo;
    GoToLine(last);
    e.BlockEnd = e.CurLineStart;
    e.BlockEndLineNo = e.CurLineNo;
    e.CurLineStart = keepStart;
    e.CurLineNo = keepNo;
    e.LineText = LineAt(p, e.CurLineStart);
  }

  // The stored text without the end marker.
  std::string TextBytes() const {
    return std::string(reinterpret_cast<const char*>(p.TextBuffer.data() + 1), e.TextEnd - 1);
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    const std::string body = TextBytes();
    size_t start = 0;
    for (size_t end; (end = body.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(body.substr(start, end - start));
    return lines;
  }
  int FreeBytes() const { return BufferLimit - e.TextEnd; }

  void Keys(std::string_view keys) { platform.PushKeys(keys); }
  void Quick(std::string_view keys) {
    Keys(keys);
    RunQuickCommand(p);
  }
  void Block(std::string_view keys) {
    Keys(keys);
    RunBlockCommand(p);
  }

  // Whether the message was shown at some time during the test.
  ::testing::AssertionResult WasShown(const std::string& message) const {
    return ShowsMessage(platform.StreamText(), message);
  }

  std::string MessageRow(int n = 1) const { return platform.RowTrimmed(kMessageRow + n - 1); }
  std::string MessageText() const {
    std::string text;
    for (int row = kMessageRow; row <= kScreenRows; ++row) text += platform.RowTrimmed(row) + "\n";
    return text;
  }
  std::string CursorRowText() const { return platform.RowTrimmed(1 + CursorRow); }
  std::string StatusRow() const { return platform.RowTrimmed(18); }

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
    EXPECT_EQ(p.TextBuffer[0], 10);
    ASSERT_GE(e.TextEnd, 3);
    ASSERT_LE(e.TextEnd, BufferLimit);
    EXPECT_EQ(p.TextBuffer[e.TextEnd], 26);
    EXPECT_EQ(p.TextBuffer[e.TextEnd - 2], 13);
    EXPECT_EQ(p.TextBuffer[e.TextEnd - 1], 10);
    for (const std::string& line : Lines()) {
      EXPECT_LE(line.size(), static_cast<size_t>(MaxLineLength));
      EXPECT_EQ(line.find_first_of(std::string("\0\a\b\r\n", 5)), std::string::npos) << line;
    }
    EXPECT_EQ(platform.PendingKeys(), 0u);
    EXPECT_EQ(p.Memory.Free(), p.Memory.Capacity());
    EXPECT_EQ(platform.OpenFileCount(), 0);
  }
};

}  // namespace pt
