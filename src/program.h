#pragma once
// The program's state for the whole run: one object, created by main.cpp (or
// a test) around a platform and passed by reference to every routine.
#include <cstdint>
#include <memory>

#include "platform/memory_budget.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "platform/text_file.h"

namespace pt {

enum class Area { FullScreen, Edit, FileName, Status, Message };

struct ConsoleState {
  Area current = Area::FullScreen;
  int top = 1, bottom = kScreenRows;  // screen rows of the current area
  int column = 1, row = 1;            // cursor, screen coordinates
  bool snowSuppression = false;
  // The last file or directory prompt was left with Esc: the option that
  // asked ends.
  bool nameEntryCancelled = false;
};

// The files of one run (a conversion, a sort, the unpacking, an editor
// command's transfer): the run holds them, and while it goes it lends them
// to the program (RunFilesLent), so that an error report closes them all.
struct RunFiles {
  FileHandle BinaryInputFile = kNoFile;
  TextReader TextInputFile;
  FileHandle BinaryOutputFile = kNoFile;
  TextWriter TextOutputFile;
};

// A cursor position that the message routine saves and restores.
struct SavedPosition {
  Byte column = 1;
  Byte row = 1;
};

struct Program;

// A conversion or a sort while it runs. From the command line (scripted) it
// carries the answers its questions get, so no screen is shown and no key
// is waited for; from the menu it only notes the end. Either way its first
// failure becomes one cause line for standard error.
struct OptionRun {
  bool scripted = false;
  Text input, directory, target;  // the list, the address files' directory, the sort's target
  Text century;                   // two digits, or kCenturyByYear
  uint32_t firstLine = 1;         // the list line that is value 1 of the first record
  std::string cause;              // the first failure's words, empty while none
  bool done = false;              // a scripted run got to its end
  // What a scripted run reports at its end.
  uint32_t records = 0, files = 0, replaced = 0;
  // And a spreadsheet's or vCard file's counts, shown when above 0.
  uint32_t withoutAddress = 0, unknownSelections = 0, strayBytes = 0, stateNames = 0;
  // And of its records abroad: laid out for their country, countries not
  // known, places left out, lines left out and lines cut.
  uint32_t abroad = 0, unknownCountries = 0, placesLeftOut = 0, linesLeftOut = 0, linesCut = 0;
};

// What a terminal that goes away must not take with it: while one is set,
// the end for a lost terminal has it write the work first.
class LostTerminalRescue {
 public:
  virtual ~LostTerminalRescue() = default;
  // Writes what would be lost: false when nothing needed writing.
  virtual bool Rescue(Program& p) = 0;
};

// Writes to the CON device go through the program's own console writer.
class ProgramConsoleSink : public ConsoleSink {
 public:
  explicit ProgramConsoleSink(Program& program) : program_(program) {}
  void WriteConsoleBytes(const Byte* bytes, uint32_t count) override;

 private:
  Program& program_;
};

struct Program {
  explicit Program(Platform& p) : platform(p), consoleSink(*this) {
    platform.SetConsoleSink(&consoleSink);
  }
  ~Program() { platform.SetConsoleSink(nullptr); }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Platform& platform;
  ProgramConsoleSink consoleSink;
  MemoryBudget Memory;
  ConsoleState console;
  // The files of the run at hand, which an error report closes.
  RunFiles* runFiles = nullptr;

  // Mode flags: whether a user is at the keyboard, and whether packed text
  // being decoded is shown.
  bool InteractiveMode = true;
  bool EchoPackedText = true;

  // Saved at start, put back at the end.
  Text StartDirectory;
  uint16_t SavedVideoMode = 3;
  Byte SavedCursorShape[2] = {6, 7};

  // Set while the editor runs: for a terminal that went away, writes the
  // edit text if it changed.
  LostTerminalRescue* rescue = nullptr;

  // The conversion or sort at hand, while one runs.
  OptionRun* optionRun = nullptr;
};

// Lends a run's files to the program for as long as it lives.
class RunFilesLent {
 public:
  RunFilesLent(Program& p, RunFiles& files) : p_(p), previous_(p.runFiles) { p.runFiles = &files; }
  ~RunFilesLent() { p_.runFiles = previous_; }
  RunFilesLent(const RunFilesLent&) = delete;
  RunFilesLent& operator=(const RunFilesLent&) = delete;

 private:
  Program& p_;
  RunFiles* previous_;
};

}  // namespace pt
