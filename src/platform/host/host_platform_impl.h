#pragma once
// The host platform's object, shared by the files that implement it.
#include <memory>
#include <string>
#include <vector>

#include "platform/host/host_console.h"
#include "platform/host/host_files.h"
#include "platform/host/host_paths.h"
#include "platform/host/host_platform.h"

namespace pt {

class HostPlatform : public Platform {
 public:
  explicit HostPlatform(const HostOptions& options);
  ~HostPlatform() override;

  Byte* VideoMemory() override { return screen_.video; }
  void SetCursor(int column, int row) override;
  void Beep() override { console_->Beep(); }
  void StreamOutput(Byte c) override { console_->StreamOutput(c); }
  void StreamOutputRun(const Byte* bytes, uint32_t count) override {
    console_->StreamOutputRun(bytes, count);
  }
  bool ShowsScreen() const override { return screenShown_; }
  Byte VideoMode() override { return videoMode_; }
  void SetVideoMode(Byte mode) override;
  void ReadCursorShape(Byte& start, Byte& end) override;
  void SetCursorShape(Byte start, Byte end) override;
  void SetSnowSuppression(bool) override {}
  void SetBreakCheck(bool) override {}
  bool KeyWaiting() override { return console_->KeyWaiting(); }
  // After a key the user may have changed the disk: names are found anew.
  Byte ReadKeyByte() override {
    names_.Forget();
    return console_->ReadKeyByte();
  }
  void WaitForKey() override {
    names_.Forget();
    console_->WaitForKey();
  }
  int KeysAfterInputEnded() const override { return console_->KeysAfterInputEnded(); }
  bool InputEnded() const override { return console_->InputEnded(); }
  bool KeysAreTypedAhead() const override { return console_->KeysAreTypedAhead(); }
  bool KeyMayBeWaiting() override;
  void DosVersion(Byte& major, Byte& minor) override;
  Byte CurrentDrive() override { return 2; }  // C:
  Byte GetCurrentDirectory(Byte drive, Text& path) override;
  Byte ChangeDirectory(const Text& path) override;
  int32_t FreeSpace(Byte drive) override;
  int32_t FreeSpaceOf(const Text& name) override;
  void RememberPickedEntry(const Text& path, const DirEntryInfo& entry) override;
  void KeepFoundNames(bool on) override { names_.Keep(on); }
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
  Byte KeepFile(FileHandle handle) override;
  Byte DeleteFile(const Text& name) override;
  Byte RunChild(const Text& path) override;
  [[noreturn]] void Exit(int code) override;
  void SetRescueWanted(bool on) override;
  bool TerminalLost() override;
  bool LostBySignal() const override;
  void SetCrashRescue(const CrashRescue* rescue, const Text& fileName) override;
  [[noreturn]] void ExitAfterTerminalLost() override;
  void WriteErrorLine(std::string_view before, const Text& fileName,
                      std::string_view after) override;
  bool WriteOutputLine(std::string_view line) override;
  void CatchLibraryMessages(bool on) override;
  FailureWords FailureWordsFor(Byte code) override;
  std::string SettingsFolder() override;
  bool HomeDirectory(Text& dosPath) override;
  bool EnvironmentValue(std::string_view name, std::string& value) override;
  Byte ReadSettingsFile(std::string_view name, uint32_t maxBytes, std::string& contents,
                        std::string& why) override;
  Byte UpdateSettingsFile(std::string_view name, uint32_t maxBytes,
                          const std::function<bool(std::string&)>& change,
                          std::string& why) override;
  Byte CheckHostFile(const std::string& hostName, uint32_t maxBytes, std::string& why) override;

 private:
  // Gives the terminal back, then writes the error lines held.
  void Shutdown();
  // The host program a DOS name runs, or a DOS code.
  Byte ChildProgramOf(const Text& path, std::string& program);

  HostScreenState screen_;
  std::unique_ptr<HostConsole> console_;
  HostNames names_;
  HostFiles files_{names_};
  Byte videoMode_ = 3;
  bool rescueWanted_ = false;
  bool keysTypedAhead_ = false;  // the console's kind, fixed at the start
  bool screenShown_ = true;      // likewise
  int64_t lastKeyLookMs_ = 0;
};

}  // namespace pt
