#pragma once
// The services of the machine the program runs on: the text screen, the
// keyboard, the BIOS video state and the DOS file, directory, device and
// program services, with DOS-style 8-bit result codes. Two implementations:
// host/ (POSIX and a terminal) and headless/ (tests).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text.h"

namespace pt {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr int kVideoBytes = kScreenColumns * kScreenRows * 2;  // 4000
inline constexpr Byte kDefaultAttribute = 0x07;

// DOS directory entry attributes.
enum : Byte {
  kAttrReadOnly = 0x01,
  kAttrHidden = 0x02,
  kAttrSystem = 0x04,
  kAttrVolumeLabel = 0x08,
  kAttrDirectory = 0x10,
  kAttrArchive = 0x20,
  kAttrAll = 0x3F,
};

// Result codes shared by both implementations.
enum : Byte {
  kOk = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kNotEnoughMemory = 8,
  kBadEnvironment = 10,  // argument list or environment too large
  kBadFormat = 11,       // not a program that can be run
  kInvalidDrive = 15,
  kNoMoreFiles = 18,
  kGeneralFailure = 31,
  kFileExists = 80,    // an exclusive create found the name taken
  kReadPastEnd = 100,  // the input ended before the program did
  kDiskFullAtClose = 101,
  kWriteProtected = 150,
  kUnknownUnit = 151,
  kDriveNotReady = 152,
  kUnknownCommand = 153,
  kDataError = 154,
  kOutOfPaper = 159,
  kWriteFault = 160,
  kReadFault = 161,
  // The program's own codes.
  kNamesNotDistinct = 254,  // two of the three filenames of a run are the same
  kWillNotOverwrite = 255,  // the name is taken and must not be overwritten
};

// One entry found by a directory search.
struct DirEntryInfo {
  Text name;             // as DOS shows it: upper case
  Byte attributes = 0;   // kAttr* bits
  int32_t size = 0;      // bytes
  uint32_t time = 0;     // DOS packed date (high word) and time (low word)
  std::string hostName;  // the platform's own name for it, handed back by RememberPickedEntry
};

// The state of a directory search between first and next.
struct DirSearch {
  std::vector<DirEntryInfo> entries;
  size_t next = 0;
};

using FileHandle = int;
inline constexpr FileHandle kNoFile = -1;

// Far fewer system calls than page-sized writes (each write has a fixed cost
// in the file system, whatever its size), and still small beside the data
// and the processor's cache.
inline constexpr uint32_t kLargeWriteBlock = 256 * 1024;

enum class OpenMode { Read, Write, ReadWrite };

enum class CreateMode {
  Truncate,     // an existing file is cut to length 0
  Exclusive,    // fails with kFileExists when the name exists (never overwrite)
  Replace,      // written beside the old file and put in its place at close,
                // only if every write and the close succeeded; devices and files
                // that cannot be replaced that way are written in place
  Provisional,  // as Exclusive, for an output that is no use unless whole:
                // taken away again at its close (a print job cancelled)
                // unless KeepFile came first and the close succeeded
};

// Where writes to the CON device go: the program's own console writer.
class ConsoleSink {
 public:
  virtual ~ConsoleSink() = default;
  virtual void WriteConsoleBytes(const Byte* bytes, uint32_t count) = 0;
};

// A run of bytes in the program's memory.
struct ByteRun {
  const Byte* bytes = nullptr;
  uint32_t count = 0;
};

// The text a crash must still write. It is asked in the crash's signal
// handler, so it only reads the program's memory: no allocation, no lock.
class CrashRescue {
 public:
  static constexpr int kPieces = 3;
  // The bytes to write, in pieces; false when there is nothing to write.
  virtual bool Pieces(ByteRun (&pieces)[kPieces]) const = 0;

 protected:
  ~CrashRescue() = default;
};

// What the host says went wrong, for the error line a failed run leaves on
// standard error: words in the program's code page ("No such file or
// directory"), empty when the host has none. namesItself: the words say what
// failed ("print command \"lp -o raw\" could not be started"), so no file
// name goes before them.
struct FailureWords {
  std::string words;
  bool namesItself = false;
};

// DOS packed date and time from calendar values (seconds in 2-second steps).
uint32_t PackDosTime(int year, int month, int day, int hour, int minute, int second);

class Platform {
 public:
  virtual ~Platform() = default;

  // --- Text screen: 80 x 25 cells of character and attribute, row by row.
  virtual Byte* VideoMemory() = 0;
  // Hardware cursor, screen column 1-80 and row 1-25.
  virtual void SetCursor(int column, int row) = 0;
  virtual void Beep() = 0;
  // A character as the console writes it, for stream mode (a script reading
  // standard output); the full-screen presenter ignores it.
  virtual void StreamOutput(Byte c) = 0;
  // A run of such characters at once.
  virtual void StreamOutputRun(const Byte* bytes, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) StreamOutput(bytes[i]);
  }
  // Whether anything shows the video memory and the cursor: not in stream
  // mode, where only the characters written reach the user, so the console
  // need not keep cells and the cursor for them.
  virtual bool ShowsScreen() const { return true; }

  // --- BIOS video and console settings.
  virtual Byte VideoMode() = 0;
  virtual void SetVideoMode(Byte mode) = 0;  // clears the screen
  virtual void ReadCursorShape(Byte& start, Byte& end) = 0;
  virtual void SetCursorShape(Byte start, Byte end) = 0;
  virtual void SetSnowSuppression(bool on) = 0;
  virtual void SetBreakCheck(bool on) = 0;

  // --- Keyboard: one key byte at a time; an extended key is 0 then its scan
  // code.
  virtual bool KeyWaiting() = 0;
  virtual Byte ReadKeyByte() = 0;  // waits when no byte is waiting
  virtual void WaitForKey() = 0;   // blocks, without using the processor
  // How many Enter keys were handed out after the input ended (stream mode);
  // the console ends the program when this grows too large.
  virtual int KeysAfterInputEnded() const { return 0; }
  // The input has ended and no key is left: every key read from now on is
  // one of those Enters.
  virtual bool InputEnded() const { return false; }
  // Whether waiting keys are answers typed ahead (a script on standard
  // input) rather than keys a user just pressed.
  virtual bool KeysAreTypedAhead() const { return false; }
  // Whether a key typed to stop a long run may be waiting, asked before each
  // of its steps: false at once for keys typed ahead; a platform for which a
  // look costs a system call looks only every few milliseconds. When true,
  // KeyWaiting tells.
  virtual bool KeyMayBeWaiting() { return !KeysAreTypedAhead(); }

  // --- DOS.
  virtual void DosVersion(Byte& major, Byte& minor) = 0;
  virtual Byte CurrentDrive() = 0;  // 0 = A
  // Current directory of a drive (0 = default, 1 = A, ...), as
  // drive letter, colon, backslash and path: "C:\HOME\ANN".
  virtual Byte GetCurrentDirectory(Byte drive, Text& path) = 0;
  // Makes path the current directory; a leading drive letter and colon makes
  // that drive current first.
  virtual Byte ChangeDirectory(const Text& path) = 0;
  // Free bytes of a drive (0 = default, 1 = A, ...); -1 for an invalid drive.
  virtual int32_t FreeSpace(Byte drive) = 0;
  // Free bytes where the named directory or file is kept: its drive's (on
  // the host, its own file system's, which need not be the working
  // directory's); -1 for an invalid drive.
  virtual int32_t FreeSpaceOf(const Text& name);

  // Search for a name (DOS wildcards * and ? in its last component) with an
  // attribute mask: 0 and the first entry, or 18 when nothing matches, or an
  // error code. Devices CON, PRN and NUL are found by name.
  virtual Byte FindFirst(const Text& pattern, Byte attributeMask, DirSearch& search,
                         DirEntryInfo& found) = 0;
  Byte FindNext(DirSearch& search, DirEntryInfo& found);

  // The user picked entry from a search, and path (its directory's path and
  // its name) now stands for exactly that entry, even where other entries'
  // names look the same in the program's code page and case.
  virtual void RememberPickedEntry(const Text& /*path*/, const DirEntryInfo& /*entry*/) {}

  // While on, a long run works in folders it has already found: each folder
  // is looked up once and what it holds is read once, so that a search, a
  // create or an open in it goes straight to the file. What was found is
  // looked up again after a key is read, a directory change, a child's run
  // or a look-up that failed; names another process makes meanwhile may be
  // missed until then, but a create never replaces a file.
  virtual void KeepFoundNames(bool /*on*/) {}

  virtual Byte CreateFile(const Text& name, CreateMode mode, FileHandle& handle) = 0;
  virtual Byte OpenFile(const Text& name, OpenMode mode, FileHandle& handle) = 0;
  virtual Byte ReadFile(FileHandle handle, Byte* buffer, uint32_t count, uint32_t& done) = 0;
  virtual Byte WriteFile(FileHandle handle, const Byte* buffer, uint32_t count, uint32_t& done) = 0;
  // The size of the blocks a long series of writes to one file or to the
  // printer is best gathered into; 0: every write is made as it comes.
  virtual uint32_t WriteBlockSize() const { return kLargeWriteBlock; }
  virtual Byte SeekFile(FileHandle handle, uint32_t position) = 0;
  virtual Byte FileSize(FileHandle handle, uint32_t& size) = 0;
  virtual Byte TruncateFile(FileHandle handle) = 0;  // at the current position
  virtual Byte SetFileTime(FileHandle handle, uint32_t dosTime) = 0;
  virtual Byte CloseFile(FileHandle handle) = 0;
  // A provisional file is whole: its close keeps it.
  virtual Byte KeepFile(FileHandle handle) = 0;
  // Removes a file that is not open (never a directory or a device).
  virtual Byte DeleteFile(const Text& name) = 0;

  // Runs a program file as a child with the program's environment and no
  // arguments, handing the terminal over for its run: 0 or a DOS error.
  virtual Byte RunChild(const Text& path) = 0;

  // Ends the process (the caller has restored the display and directory).
  [[noreturn]] virtual void Exit(int code) = 0;

  // --- The user's terminal going away: a hang-up or a request to end, or
  // the full screen's input ending or failing. While a rescue is wanted the
  // loss waits for the program, which sees it here at its next look at the
  // keys; otherwise a hang-up or a request to end ends the process at once.
  virtual void SetRescueWanted(bool) {}
  virtual bool TerminalLost() { return false; }
  // Whether the loss is a hang-up or a request to end (the signal then says
  // why the program ended) rather than the input's end.
  virtual bool LostBySignal() const { return false; }
  // While one is set, a crash (SIGSEGV, SIGBUS, SIGFPE, SIGABRT, SIGILL)
  // writes its pieces to fileName, or fileName.1 to .999 when that is
  // taken, with the calls a signal handler may make; then the terminal is
  // restored, the lines say where the text went, and the process dies by
  // the same signal. Null: none.
  virtual void SetCrashRescue(const CrashRescue* /*rescue*/, const Text& /*fileName*/ = Text()) {}
  // Ends the process the way the loss ends it when nothing is to be saved:
  // by its signal, or with code 1 when the input ended.
  [[noreturn]] virtual void ExitAfterTerminalLost() = 0;
  // The one way to standard error: "parceltron: ", before, then (when
  // given) a file's full name as the user's system spells it, then after
  // (code page 437), with control bytes shown escaped (ErrorLineText). A
  // line that arises while the full screen is up is kept and written, in
  // order with the others, once the terminal is restored; otherwise it is
  // written at once.
  virtual void WriteErrorLine(std::string_view /*before*/, const Text& /*fileName*/ = Text(),
                              std::string_view /*after*/ = {}) {}
  // A line of a command-line run's own output (code page 437) on standard
  // output, written at once; such a run shows no screen. False when it
  // could not be written.
  virtual bool WriteOutputLine(std::string_view /*line*/) { return true; }
  // While on and the full screen is up, what libraries write to standard
  // error is kept from the screen; turned off, each line of it becomes an
  // error line as above.
  virtual void CatchLibraryMessages(bool /*on*/) {}

  // The host's words for the failure that gave code in the latest
  // operation, asked right after it.
  virtual FailureWords FailureWordsFor(Byte /*code*/) { return {}; }

  // --- The user's home directory as a DOS path ("C:\HOME\ANN"), which a
  // typed "~" stands for; false when there is none (on the host: $HOME
  // unset or empty, or a path longer than a text holds).
  virtual bool HomeDirectory(Text& /*dosPath*/) { return false; }

  // --- A variable of the user's environment (LC_ALL, LANG, ...): false when
  // it is not set. The test platform's are those a test sets.
  virtual bool EnvironmentValue(std::string_view /*name*/, std::string& /*value*/) { return false; }

  // --- The user's settings folder: the settings file and what runs
  // remember, one small file each. On the host $XDG_CONFIG_HOME/parceltron,
  // else ~/.config/parceltron; the test platform's is a folder a test names.
  // Its name as the user's system spells it, for messages; empty when there
  // is none.
  virtual std::string SettingsFolder() { return {}; }
  // One file of it, whole: kOk; kFileNotFound when it (or the folder) is
  // not there; kBadEnvironment when it is no regular file or is larger than
  // maxBytes; another code when it cannot be read. why: the words for it.
  virtual Byte ReadSettingsFile(std::string_view /*name*/, uint32_t /*maxBytes*/,
                                std::string& /*contents*/, std::string& /*why*/) {
    return kFileNotFound;
  }
  // Reads one file (empty when it is not there), lets change rewrite it
  // and puts the result in its place whole, the folder made first when
  // missing; from the read to the rename other runs of the program wait.
  // change false: nothing is written. kOk or a code, why the words.
  virtual Byte UpdateSettingsFile(std::string_view /*name*/, uint32_t /*maxBytes*/,
                                  const std::function<bool(std::string&)>& /*change*/,
                                  std::string& why) {
    why = "there is no settings folder";
    return kPathNotFound;
  }
  // Whether a host file that a library is about to read itself (a paper or
  // font configuration) is a regular file of at most maxBytes: kOk;
  // kFileNotFound when it is not there; kBadEnvironment, with why.
  virtual Byte CheckHostFile(const std::string& /*hostName*/, uint32_t /*maxBytes*/,
                             std::string& /*why*/) {
    return kOk;
  }

  void SetConsoleSink(ConsoleSink* sink) { consoleSink_ = sink; }

 protected:
  ConsoleSink* consoleSink_ = nullptr;
};

// Found names kept for as long as a long run lasts.
class FoundNamesKept {
 public:
  explicit FoundNamesKept(Platform& platform) : platform_(platform) {
    platform_.KeepFoundNames(true);
  }
  ~FoundNamesKept() { platform_.KeepFoundNames(false); }
  FoundNamesKept(const FoundNamesKept&) = delete;
  FoundNamesKept& operator=(const FoundNamesKept&) = delete;

 private:
  Platform& platform_;
};

// The device a name stands for: its last path component is CON, PRN or NUL,
// with or without an extension, in any case, and holds no wildcard. (The
// directory before it must exist; each platform checks that.)
enum class Device { None, Con, Prn, Nul };

inline constexpr Byte kNoDriveNumber = 0xFF;
// The drive a DOS name is on: 0 for the current drive (no letter and colon
// in front), 1 for A and so on; kNoDriveNumber for a letter that is none.
Byte DriveNumberOf(const Text& name);
Device DeviceOf(const Text& name);
// Whether name is exactly one of the device names CON, PRN and NUL.
bool IsDeviceName(const Text& name);

// Whether a name holds a DOS wildcard, * or ?.
bool HasWildcards(std::string_view name);
// What a create answers for a name that no entry has yet: kPathNotFound
// when it holds a wildcard ("*.XYZ" names no file), else kOk.
Byte NewFileNameCode(std::string_view name);
// A read from a device: CON, PRN and NUL read as empty (the keys come through
// the keyboard services).
Byte ReadDevice(uint32_t& done);

// Attribute filtering of a directory search: hidden, system and directory
// entries only when their bit is in the mask; a volume label only when its
// bit is.
bool MatchesAttributeMask(Byte attributes, Byte mask);

// DOS wildcard match of one name (upper-cased by the caller) against a
// pattern such as "*.*", "A?C.ADR" or an exact name.
bool MatchesDosPattern(const Text& name, const Text& pattern);

}  // namespace pt
