#pragma once
// The console: screen areas and their writer, the message routine, the key
// readers, the BIOS video routines, choice prompts and line entry, filename
// entry with the directory browser, and the disk error reporter.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ascii.h"
#include "platform/scan_codes.h"
#include "program.h"

namespace pt {

// --- Fixed texts.
inline constexpr std::string_view TitlePrefix = "PARCELTRON 1.1 - ";
inline constexpr std::string_view PressAnyKeyText = "Press any key to continue...";
inline constexpr std::string_view HelpLineText =
    "Press ^U for editor key assignments  Press ^I for other edit key assignments";
inline constexpr std::string_view BlankLineText =
    "                                                                               ";
inline constexpr std::string_view PleaseWaitText = " please wait...";
inline constexpr std::string_view kLineEnd = "\r\n";
// Months 1 to 12 at indexes 0 to 11; callers check the range first.
inline constexpr std::array<std::string_view, 12> MonthNames = {
    "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// --- The screen's layout: the rows of each area, the title rows of the
// editor's frame and the row of the edit area that shows the cursor line.
struct AreaRows {
  int top, bottom;
};
struct ScreenLayout {
  AreaRows fullScreen, edit, fileName, status, message;
  int editTitleRow, statusTitleRow, outputTitleRow;
  int cursorRow;  // a row of the edit area
};
inline constexpr ScreenLayout kScreenLayout = {
    {1, 25}, {2, 15}, {17, 17}, {18, 18}, {20, 25}, 1, 16, 19, 14,
};
AreaRows RowsOf(Area area);

// --- Screen areas and the writer.
void SelectArea(Program& p, Area area);
void SelectFullScreenArea(Program& p);
void SelectEditArea(Program& p);
void SelectFileNameArea(Program& p);
void SelectStatusArea(Program& p);
void SelectMessageArea(Program& p);
// Fills the current area with blanks; cursor to its column 1, row 1.
void ClearArea(Program& p);
// Column and row within the current area, from 1.
void GotoXY(Program& p, int column, int row);
void GetCursorPosition(Program& p, Byte& column, Byte& row);
// Writes at the cursor: CR, LF, BS and BEL are controls, every other code
// its glyph; past the last column or row the area wraps and scrolls.
void WriteChar(Program& p, Byte c);
void Write(Program& p, std::string_view s);
void Write(Program& p, const Text& t);
void Write(Program& p, const char* s);
void Write(Program& p, const std::string& s);
void WriteLineEnd(Program& p);
// CR, a blank row and CR: the cursor's row of the current area emptied,
// the cursor at its column 1.
void BlankRow(Program& p);
// Inserts an empty row at the top of the current area; its last row is lost.
void InsertTopRow(Program& p);

// --- The message routine. (SavedPosition is in program.h.)
enum MessageOption : uint16_t {
  SaveCursor = 0x200,
  SelectMessageAreaOption = 0x100,
  ClearBefore = 0x080,
  ShowText = 0x040,
  NewLine = 0x020,
  WaitKey = 0x010,
  ClearAfter = 0x008,
  ShowHelpLine = 0x004,
  SelectEditAreaOption = 0x002,
  RestoreCursor = 0x001,
};

// Carries out the steps of the options present, always in the order of the
// bits from 0x200 down to 0x001.
void ShowMessage(Program& p, const Text& text, uint16_t options, SavedPosition& position);

// --- Keys.
// One key as the keyboard gives it: a character code, or code 0 and the scan
// code of an extended key (scan 0 when the keyboard sent a lone 0).
struct Key {
  Byte code = 0;
  Byte scan = 0;

  bool IsExtended() const { return code == 0; }
  // The character of a control code (☺ to ▼) typed or pasted as itself,
  // which is to be entered, not obeyed as the control key of that code.
  bool IsCharacter() const { return code != 0 && scan::CodeOfCharacter(scan) == code; }
  friend bool operator==(const Key&, const Key&) = default;
};
// Waits for a key and reads it.
Key ReadKey(Program& p);
// Reads a key if one is waiting; nothing otherwise.
std::optional<Key> PollKey(Program& p);
// Reads and drops every key waiting.
void DropWaitingKeys(Program& p);
// Waits for a key and passes it over ("press any key").
void WaitAnyKey(Program& p);
// Whether a key is waiting, without waiting.
bool KeyIsWaiting(Program& p);

// --- BIOS video routines.
uint16_t SaveVideoMode(Program& p);
void RestoreVideoMode(Program& p, uint16_t mode);
void ReadCursorShape(Program& p, Byte& start, Byte& end);
void SetCursorShape(Program& p, Byte start, Byte end);

// --- Choice prompts and line entry.
const Text& FilenameKeysSet();
const Text& AllKeysSet();
// "\r" first makes Enter stand for the set's second character.
Byte AskChoice(Program& p, const Text& prompt, const Text& allowed);
Text EnterLine(Program& p, Byte maxLength, const Text& allowed);
// A file or directory name typed at a prompt, as Unix writes it: EnterLine
// with FilenameKeysSet, a space and "~" (and * and ? where a name may stand
// for several files); a "/" typed is taken and shown as "\". The answer
// without spaces at either end, a leading "~" or "~\" standing for the
// home directory; nothing (and nameEntryCancelled set) after Esc, at the
// entry or at its confirmation.
std::optional<Text> EnterNameLine(Program& p, Byte maxLength, bool wildcards = false);
// name with a leading "~" alone or before "\" replaced by the home
// directory; as it stands where there is none or the result would not fit.
Text ExpandHome(Program& p, const Text& name);
// ASCII letters only: the program's names and keys keep accented letters as typed.
Text UpperCase(const Text& t);
inline Byte UpperCaseChar(Byte c) { return AsciiUpper(c); }

// --- Filename entry and directory browser.
// How the filename dialog ended.
enum class BrowseOutcome : Byte {
  FileChosen = 252,
  ListNoMemory = 253,
  RootEmpty = 254,
  BrowseFailed = 255,
  // Esc at the name or in the list: the command or option ends, nothing
  // done (nameEntryCancelled is set).
  Cancelled = 251,
};
// The outcome, and the size of a file picked in the browser (0 for a typed
// name).
struct FileChoice {
  BrowseOutcome outcome = BrowseOutcome::FileChosen;
  int32_t size = 0;

  bool Chosen() const { return outcome == BrowseOutcome::FileChosen; }
  bool Cancelled() const { return outcome == BrowseOutcome::Cancelled; }
};
// Empty on entry: the user is asked; wildcards: the name may hold * and ?.
FileChoice EnterFilename(Program& p, Text& filename, bool wildcards = false);
// Writes "For <purpose>..." as the dialog's heading, empties name and lets
// the user name a file.
FileChoice AskFileName(Program& p, Text& name, std::string_view purpose, bool wildcards = false);

// --- Disk errors.
void ReportDiskError(Program& p, Byte code, const Text& filename);
// Reports code with filename; true when it was a success, so the caller
// goes on.
bool ReportedSuccess(Program& p, Byte code, const Text& filename);
inline bool Succeeded(Program& p, Byte code, const Text& filename) {
  return code == kOk || ReportedSuccess(p, code, filename);
}
Text DriveName(const Text& filename);
void CloseRunFiles(Program& p);
// What the error line says of a report: "MAIL.TEM: No such file or
// directory (code 2)": the file, the host's words for the failure or else
// the code's meaning, and the code (in the program's code page).
std::string DiskErrorLine(Program& p, Byte code, const Text& filename);
// Shows a failure: two line ends, the title and each row on a line of its
// own, and closes the run's files. At the keyboard a key is then waited for
// in the message area; unattended, a key is waited for and the program ends
// with errorLine (ExitWithErrorLine).
void ShowFailure(Program& p, const std::vector<Text>& rows, std::string_view errorLine);
// Its parts, for a run whose caller decides how it ends: the rows (and the
// closes), ReportDiskError's rows (returning its error line), and the two
// ends, at the keyboard and unattended, one of which AwaitAfterReport
// chooses by InteractiveMode.
void ShowFailureRows(Program& p, const std::vector<Text>& rows);
std::string ShowDiskErrorRows(Program& p, Byte code, const Text& filename);
void AwaitKeyAfterReport(Program& p);
[[noreturn]] void EndAfterReport(Program& p, std::string_view errorLine, int exitCode = 1);
void AwaitAfterReport(Program& p, std::string_view errorLine);

// --- A conversion or a sort at hand (Program::optionRun).
// Whether it runs from the command line, its questions answered from there.
inline bool IsScripted(const Program& p) { return p.optionRun != nullptr && p.optionRun->scripted; }
// Its first failure, words of the form "NAME: cause (code N)": one line on
// standard error (held while the screen is up). Later ones add nothing.
void NoteOptionFailure(Program& p, std::string_view words);

// --- Ending the program (restore_and_exit.cpp).
// Restores video mode, cursor shape and start directory; ends the process.
[[noreturn]] void RestoreAndExit(Program& p, int code);
// Unattended work that cannot go on: exit code 1 (or exitCode) and, once
// the terminal is restored, "parceltron: " and what (code page 437) as one
// line on standard error.
[[noreturn]] void ExitWithErrorLine(Program& p, std::string_view what, int exitCode = 1);
// The user's terminal went away or the keys ended: the text in the editor is
// written if it changed (exit code 1), else the program ends as the loss
// ends it. An end of the keys (no signal) says so on standard error.
[[noreturn]] void EndForLostTerminal(Program& p);

}  // namespace pt
