#pragma once
// What the four file transfers of the editor share: the confirmation, the
// file dialog, the refusals and the whole-file reads and writes through
// the transfer's file.
#include <string_view>

#include "editor/block_commands.h"
#include "platform/ascii.h"

namespace pt {

inline constexpr std::string_view kNoRoomText =
    "ZERO LENGTH FILE OR NOT ENOUGH ROOM TO READ IN FILE";
inline constexpr std::string_view kDeviceRefusedText =
    "I CANNOT LOAD THE CON, PRN, OR NUL DOS DEVICE FILES";
inline constexpr std::string_view kNotAFileText = "I CANNOT LOAD A VOLUME ID OR DIRECTORY FILE";
inline constexpr std::string_view kWillNotModifyText =
    "I WILL NOT MODIFY A READ ONLY, VOLUME ID, OR DIRECTORY FILE";
inline constexpr std::string_view kDiskAccessErrorText = "DISK OR FILE ACCESS ERROR";

// Shows message while the prompt is open and returns to the text.
void RefuseTransfer(EditorSession& s, std::string_view message);

// The start of ^KR and ^KL: the cursor line committed, the question
// confirmed, TransferFileName asked for and searched for, a device refused.
// False when the command ends there.
bool StartReadingIn(EditorSession& s, std::string_view question, std::string_view purpose,
                    DirEntryInfo& found, Byte& searchCode);
// Asks for TransferFileName under "For <purpose>..." and searches for it
// with every attribute: the search's code. False after Esc: the name as it
// was, and the command ended as N at its question ends it.
bool AskTransferFile(EditorSession& s, std::string_view purpose, DirEntryInfo& found,
                     Byte& searchCode);
// Whether Esc left the file dialog: then the prompt is closed as N at a
// command's question closes it.
bool EndedByEsc(EditorSession& s, const FileChoice& choice);
Byte SearchFile(EditorSession& s, const Text& name, DirEntryInfo& found);
// Free bytes of the name's drive; -1 for an invalid drive.
int32_t FreeSpaceFor(EditorSession& s, const Text& name);
// The current directory of the name's drive; empty when it cannot be had.
Text DirectoryOfName(EditorSession& s, const Text& name);
// EditFileName as it was meant where it was given: joined to
// editFileDirectory when the current directory has moved since.
Text EditFileTarget(EditorSession& s);
// Read-only, volume label or directory: never written.
bool IsUnwritable(const DirEntryInfo& entry);
bool IsVolumeOrDirectory(const DirEntryInfo& entry);

// The file of one transfer (BinaryInputFile, read and written alike), lent
// to the program while the transfer goes, so that an error report closes it.
class TransferFile {
 public:
  explicit TransferFile(EditorSession& s) : lent_(s.program, files_) {}
  FileHandle& BinaryInputFile() { return files_.BinaryInputFile; }

 private:
  RunFiles files_;
  RunFilesLent lent_;
};

// Opens name, reads at most capacity bytes into destination and closes it; a
// count other than expected is a read fault. Every step reported.
bool ReadWholeFile(EditorSession& s, const Text& name, Byte* destination, uint32_t capacity,
                   uint32_t expected, uint32_t& count);
// Closes the transfer's file, reported.
bool CloseTransferFile(EditorSession& s, FileHandle& file, const Text& name);
// How many of the count bytes read from a file are text: a final 26 is the
// end mark, and a final CR LF only ends the last line, which the two spare
// bytes after the data end anyway; so a saved text loads as itself.
uint32_t TextBytesOf(const Byte* data, uint32_t count);
// Writes count bytes to the open transfer file and closes it; a short write
// is a write fault. Every step reported.
bool WriteAndClose(EditorSession& s, FileHandle& file, const Text& name, const Byte* data,
                   uint32_t count);
// The same without the close.
bool WriteToTransferFile(EditorSession& s, FileHandle& file, const Text& name, const Byte* data,
                         uint32_t count);

// Row 17: CR, a blank row, CR and EditFileName.
void ShowEditFileName(EditorSession& s);

}  // namespace pt
