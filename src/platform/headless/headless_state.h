#pragma once
// Inside the headless platform: the in-memory drives, directories, files and
// open handles, the key script and the screen. Only the headless sources see
// this.
#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ascii.h"
#include "platform/headless/headless_platform.h"

namespace pt::headless {

// Splits a path before its last component: "C:\DIR\X" gives "C:\DIR\"
// and "X"; "C:X" gives "C:" and "X".
std::pair<std::string_view, std::string_view> SplitLast(std::string_view path);

// A file or a directory. Children are keyed by the upper-cased name, so a
// listing comes out in byte order of the names as DOS shows them.
struct Node {
  std::string name;  // as given
  Byte attributes = kAttrArchive;
  uint32_t time = 0;
  std::string contents;
  std::map<std::string, std::shared_ptr<Node>> children;

  bool IsDirectory() const { return (attributes & kAttrDirectory) != 0; }
};

struct Drive {
  int32_t freeSpace = 0;
  bool writeProtected = false;
  bool notReady = false;
  std::string label;  // empty: none
  std::shared_ptr<Node> root;
  std::vector<std::string> currentDirectory;  // upper-cased components
};

// Where a path leads: the drive, the directory that holds the last
// component, and the node itself when it exists.
struct Resolved {
  int drive = 0;                        // 0 = A
  std::shared_ptr<Node> parent;         // null when the path is the root
  std::string leaf;                     // last component as given ("" for the root)
  std::shared_ptr<Node> node;           // null when nothing of that name exists
  std::vector<std::string> components;  // upper-cased, from the root
};

struct OpenFile {
  Device device = Device::None;
  OpenMode mode = OpenMode::Read;
  int drive = 0;
  std::shared_ptr<Node> node;  // the file read and written (the aside copy
                               // of a replacement)
  uint32_t position = 0;
  bool written = false;
  bool writeFailed = false;
  std::optional<uint32_t> time;  // stored at close
  // Provisional: taken away at close unless kept (a print job: what it
  // printed from printerStart on).
  bool provisional = false;
  bool kept = false;
  size_t printerStart = 0;
  // A replacement: put in place under parent/leaf at a clean close.
  bool replace = false;
  std::shared_ptr<Node> parent;
  std::string leaf;
};

struct PendingKey {
  Byte byte;
  int afterPolls;
};

}  // namespace pt::headless

namespace pt {

struct HeadlessPlatform::State {
  // Keys.
  std::deque<headless::PendingKey> keys;
  int keyWaitingPolls = 0;

  // The terminal going away after the keys.
  enum class Loss { None, Signal, InputEnded };
  Loss lossAfterKeys = Loss::None;
  bool rescueWanted = false;
  std::string errorLines;
  // Whether the loss has come and is for the program to see; a signal while
  // no rescue is wanted ends the run here.
  bool LossArrived();

  // Screen and machine.
  std::array<Byte, kVideoBytes> video{};
  int cursorColumn = 1, cursorRow = 1;
  std::string streamText;
  int beeps = 0;
  Byte videoMode = 3;
  Byte cursorStart = 6, cursorEnd = 7;
  bool snow = false;
  bool breakCheck = true;
  Byte dosMajor = 5, dosMinor = 0;
  Byte childResult = kOk;
  std::vector<std::string> childrenRun;
  uint32_t writeBlockSize = 0;

  // File system.
  std::array<std::optional<headless::Drive>, 26> drives;
  int currentDrive = 2;  // C:
  std::map<FileHandle, headless::OpenFile> open;
  FileHandle nextHandle = 5;

  // Faults.
  int writeCalls = 0, failWriteAt = 0;
  Byte failWriteCode = kOk;
  uint32_t failWriteStored = 0;
  uint32_t readLimit = 0;
  int readCalls = 0, failReadAt = 0;
  Byte failReadCode = kOk;
  std::optional<Byte> failNextClose;
  bool printerOutOfPaper = false;
  std::string printerOutput;

  // The settings folder's DOS path; empty: none.
  std::string settingsFolder;
  std::string homeDirectory;
  std::map<std::string, std::string, std::less<>> environment;

  headless::Drive* DriveAt(int index);
  // Resolves a DOS path: kOk, or kPathNotFound, invalidDriveCode or
  // kDriveNotReady. A missing last component is not an error (node stays
  // null). The test helpers look past a drive that is not ready and may make
  // missing directories on the way.
  struct ResolveOptions {
    Byte invalidDriveCode = kPathNotFound;
    bool ignoreNotReady = false;
    bool makeDirectories = false;
  };
  Byte Resolve(std::string_view path, headless::Resolved& out, ResolveOptions options);
  Byte Resolve(std::string_view path, headless::Resolved& out) {
    return Resolve(path, out, ResolveOptions{});
  }
  // For the test helpers: throws std::out_of_range when the path does not
  // resolve.
  headless::Resolved ResolveForTest(const std::string& path, bool makeDirectories = false);
  headless::Drive& DriveForTest(char letter);
  const headless::Node& NodeForTest(const std::string& path);
};

}  // namespace pt
