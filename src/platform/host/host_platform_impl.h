#pragma once
// The host platform's object, shared by the files that implement it.
#include <memory>

#include "platform/host/dos_files.h"
#include "platform/host/host_platform.h"
#include "platform/host/key_parser.h"
#include "platform/host/stream_console.h"
#include "platform/host/terminal_screen.h"

namespace pt {

class HostPlatform : public Platform {
 public:
  explicit HostPlatform(const HostOptions& options);
  ~HostPlatform() override;

  Byte* VideoMemory() override { return video_; }
  void SetCursor(int column, int row) override;
  void Beep() override;
  void StreamOutput(Byte c) override;
  Byte VideoMode() override { return videoMode_; }
  void SetVideoMode(Byte mode) override;
  void ReadCursorShape(Byte& start, Byte& end) override;
  void SetCursorShape(Byte start, Byte end) override;
  void SetSnowSuppression(bool) override {}
  void SetBreakCheck(bool) override {}
  bool KeyWaiting() override;
  Byte ReadKeyByte() override;
  void WaitForKey() override;
  int KeysAfterInputEnded() const override;
  bool KeysAreTypedAhead() const override { return !screen_; }
  void DosVersion(Byte& major, Byte& minor) override;
  Byte CurrentDrive() override { return 2; }  // C:
  Byte GetCurrentDirectory(Byte drive, Text& path) override;
  Byte ChangeDirectory(const Text& path) override;
  int32_t FreeSpace(Byte drive) override;
  Byte FindFirst(const Text& pattern, Byte attributeMask, DirSearch& search,
                 DirEntryInfo& found) override;
  Byte CreateFile(const Text& name, CreateMode mode, FileHandle& handle) override;
  Byte OpenFile(const Text& name, OpenMode mode, FileHandle& handle) override;
  Byte ReadFile(FileHandle handle, Byte* buffer, uint32_t count, uint32_t& done) override;
  Byte WriteFile(FileHandle handle, const Byte* buffer, uint32_t count, uint32_t& done) override;
  Byte SeekFile(FileHandle handle, uint32_t position) override;
  Byte FileSize(FileHandle handle, uint32_t& size) override;
  Byte TruncateFile(FileHandle handle) override;
  Byte SetFileTime(FileHandle handle, uint32_t dosTime) override;
  Byte CloseFile(FileHandle handle) override;
  Byte RunChild(const Text& path) override;
  [[noreturn]] void Exit(int code) override;

 private:
  void Show();
  void ShowIfDue();
  // Reads what the terminal has sent, waiting at most timeoutMs (-1: until
  // something happens).
  void PumpTerminal(int timeoutMs);
  void Shutdown();
  // The host program a DOS name runs, or a DOS code.
  Byte ChildProgramOf(const Text& path, std::string& program);

  std::unique_ptr<TerminalScreen> screen_;  // null in stream mode
  StreamConsole stream_;
  HostFiles files_;
  KeyParser keys_;
  int input_;
  bool inputEnded_ = false;
  int keysAfterEnd_ = 0;
  int64_t lastShownMs_ = 0;

  Byte video_[kVideoBytes];
  int cursorColumn_ = 1, cursorRow_ = 1;
  Byte cursorStart_ = 6, cursorEnd_ = 7;
  Byte videoMode_ = 3;
};

}  // namespace pt
