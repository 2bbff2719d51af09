#pragma once
// The test platform: scripted keys, an in-memory DOS file system with several
// drives, fault hooks, and helpers that read the screen. Exit throws
// ExitRequest so a test can catch the exit code; a key read past the end of
// the script throws KeyScriptEnded so no test can hang.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pt {

struct ExitRequest {
  int code;
  // Ended by the signal that took the terminal away, as without a rescue.
  bool bySignal = false;
};
struct KeyScriptEnded {};

class HeadlessPlatform : public Platform {
 public:
  // The time given to new and written files and to files added without one:
  // 1 January 2000, 12:00:00.
  static constexpr uint32_t kDefaultFileTime = 0x28216000;

  HeadlessPlatform();
  ~HeadlessPlatform() override;

  // --- Keys. Each byte of bytes is one key byte.
  void PushKeys(std::string_view bytes);
  // A key that is seen as waiting only after `afterPolls` calls of KeyWaiting
  // (ReadKeyByte and WaitForKey wait for it, so it arrives at once there).
  void PushKey(Byte key, int afterPolls = 0);
  // An extended key: 0 then its scan code, arriving together.
  void PushExtendedKey(Byte scanCode);
  size_t PendingKeys() const;
  int KeyWaitingPolls() const;

  // --- Screen.
  std::string Row(int row) const;         // screen row 1-25, 80 bytes
  std::string RowTrimmed(int row) const;  // without trailing spaces
  std::string ScreenText() const;         // all rows trimmed, joined by '\n'
  int CursorColumn() const;               // screen column 1-80
  int CursorRow() const;                  // screen row 1-25
  const std::string& StreamText() const;  // what went to StreamOutput
  void ClearStreamText();
  int BeepCount() const;
  Byte CursorShapeStart() const;
  Byte CursorShapeEnd() const;
  bool SnowSuppression() const;
  bool BreakCheck() const;

  // --- Machine settings.
  void SetVideoModeValue(Byte mode);  // without clearing, as found at start
  void SetDosVersionValue(Byte major, Byte minor);
  void SetChildResult(Byte code);
  const std::vector<std::string>& ChildrenRun() const;
  // Writes are made as they come unless a test asks for blocks of this size,
  // so that FailWrite counts the caller's own writes.
  void SetWriteBlockSize(uint32_t bytes);

  // --- In-memory file system. Paths are DOS paths, "A:\DIR\FILE.EXT";
  // without a drive they are on the default drive (C:, current directory \).
  // The helpers below are the test's hand on the disk: they do not change
  // the free space, and AddFile and AddDirectory make missing parent
  // directories. A time of 0 gives kDefaultFileTime. The readers throw
  // std::out_of_range for a missing name, so a test cannot mistake a missing
  // file for an empty one. A volume label is listed first in the root.
  // A file written through a handle gets kDefaultFileTime at its close,
  // unless SetFileTime gave it another. A replacement (CreateMode::Replace)
  // of an existing file with a failed or short write is dropped at close,
  // which the close does not report again; a new name is written in place.
  // At most 15 files are open at once; one more gives 4.
  void AddDrive(char letter, int32_t freeSpace = 1'000'000);
  void SetFreeSpace(char letter, int32_t freeSpace);
  void SetWriteProtected(char letter, bool on);
  void SetNotReady(char letter, bool on);
  void SetVolumeLabel(char letter, const std::string& label);
  void AddFile(const std::string& path, const std::string& contents, Byte attributes = kAttrArchive,
               uint32_t time = 0);
  void AddDirectory(const std::string& path, Byte attributes = kAttrDirectory);
  void RemoveFile(const std::string& path);
  bool Exists(const std::string& path) const;
  std::string FileContents(const std::string& path) const;
  Byte FileAttributes(const std::string& path) const;
  uint32_t FileTime(const std::string& path) const;
  int OpenFileCount() const;

  // --- Faults.
  // The nth call of WriteFile from now on (1 = the next) stores only
  // `stored` bytes and returns code.
  void FailWrite(int nth, Byte code = kOk, uint32_t stored = 0);
  // Every read delivers at most this many bytes (0 = no limit).
  void LimitReads(uint32_t maxBytes);
  // The nth call of ReadFile from now on fails with code.
  void FailRead(int nth, Byte code);
  // The next close of a file written since it was opened fails with code.
  void FailNextClose(Byte code = kDiskFullAtClose);
  void SetPrinterOutOfPaper(bool on);
  const std::string& PrinterOutput() const;

  // --- The terminal going away, once the scripted keys are used up: by a
  // hang-up or a request to end (which ends the run at once, with bySignal,
  // while no rescue is wanted), or by the end of the full screen's input
  // (seen only while a rescue is wanted). The lines for standard error,
  // each as the host writes it.
  void LoseTerminalAfterKeys(bool bySignal);
  bool RescueWanted() const;
  const std::string& ErrorLines() const;

  // --- The settings folder: a folder of the in-memory disk ("C:\\CONFIG"),
  // made at the first write when missing; none (the default) reads as no
  // settings and refuses to remember.
  void SetSettingsFolder(const std::string& path);
  // --- The home directory ("C:\\HOME"); none by default.
  void SetHomeDirectory(const std::string& dosPath);
  // --- A variable of the environment; none is set by default.
  void SetEnvironmentValue(const std::string& name, const std::string& value);

  // --- Platform.
  Byte* VideoMemory() override;
  void SetCursor(int column, int row) override;
  void Beep() override;
  void StreamOutput(Byte c) override;
  void StreamOutputRun(const Byte* bytes, uint32_t count) override;
  Byte VideoMode() override;
  // Clears the screen, homes the cursor and sets the mode's cursor shape, as
  // the BIOS does.
  void SetVideoMode(Byte mode) override;
  void ReadCursorShape(Byte& start, Byte& end) override;
  void SetCursorShape(Byte start, Byte end) override;
  void SetSnowSuppression(bool on) override;
  void SetBreakCheck(bool on) override;
  bool KeyWaiting() override;
  Byte ReadKeyByte() override;
  void WaitForKey() override;
  void DosVersion(Byte& major, Byte& minor) override;
  Byte CurrentDrive() override;
  Byte GetCurrentDirectory(Byte drive, Text& path) override;
  Byte ChangeDirectory(const Text& path) override;
  int32_t FreeSpace(Byte drive) override;
  Byte FindFirst(const Text& pattern, Byte attributeMask, DirSearch& search,
                 DirEntryInfo& found) override;
  Byte CreateFile(const Text& name, CreateMode mode, FileHandle& handle) override;
  Byte OpenFile(const Text& name, OpenMode mode, FileHandle& handle) override;
  Byte ReadFile(FileHandle handle, Byte* buffer, uint32_t count, uint32_t& done) override;
  Byte WriteFile(FileHandle handle, const Byte* buffer, uint32_t count, uint32_t& done) override;
  uint32_t WriteBlockSize() const override;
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
  [[noreturn]] void ExitAfterTerminalLost() override;
  void WriteErrorLine(std::string_view before, const Text& fileName,
                      std::string_view after) override;
  std::string SettingsFolder() override;
  bool HomeDirectory(Text& dosPath) override;
  bool EnvironmentValue(std::string_view name, std::string& value) override;
  Byte ReadSettingsFile(std::string_view name, uint32_t maxBytes, std::string& contents,
                        std::string& why) override;
  Byte UpdateSettingsFile(std::string_view name, uint32_t maxBytes,
                          const std::function<bool(std::string&)>& change,
                          std::string& why) override;

  // The platform's insides, known only to its own sources.
  struct State;

 private:
  std::unique_ptr<State> s_;
};

}  // namespace pt
