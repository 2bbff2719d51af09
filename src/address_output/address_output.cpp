// The numbered address files: target directory, free space, numbering and
// the switch to the next file.
#include "address_output/address_output.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ascii.h"

namespace pt {

namespace {

void ShowNoMoreFileNumbers(Program& p, const AddressOutput& out) {
  NoteOptionFailure(p, out.OutputDirectory.str() + ": every address file number from 1 to " +
                           std::to_string(kLastFileNumber) + " is taken (code " +
                           std::to_string(kWillNotOverwrite) + ")");
  if (IsScripted(p)) {
    CloseRunFiles(p);
    return;
  }
  ClearArea(p);
  Write(p, TitlePrefix);
  Write(p, "I CANNOT ");
  Write(p, "CREATE ANOTHER .ADR FILE  ");
  Write(p, PressAnyKeyText);
  WaitAnyKey(p);
  CloseRunFiles(p);
}

}  // namespace

Text AddressOutput::FileName() const { return OutputDirectory + NumberText(FileCounter) + ".ADR"; }

bool EnterOutputDirectory(Program& p, Text& outputDirectory) {
  BlankRow(p);
  WriteLineEnd(p);
  Write(p, "Type in valid directory for ASCII .ADR file(s) and press enter or bksp to fix");
  WriteLineEnd(p);
  Write(p, "{If disk swapping is desired, do it to the root directory of a different drive}");
  WriteLineEnd(p);
  if (IsScripted(p)) {
    outputDirectory = UpperCase(p.optionRun->directory);
  } else {
    const std::optional<Text> typed = EnterNameLine(p, 79);
    if (!typed) return false;
    outputDirectory = UpperCase(*typed);
  }
  if (outputDirectory.empty() || outputDirectory.back() != '\\') outputDirectory += "\\";
  const Text pattern = outputDirectory + "*.*";
  DirSearch search;
  DirEntryInfo found;
  const Byte code = p.platform.FindFirst(pattern, kAttrAll, search, found);
  ReportDiskError(p, code, pattern);
  return code == kOk || code == kNoMoreFiles;
}

bool EnsureFreeSpace(Program& p, const Text& targetDirectory,
                     const std::optional<Text>& progressText, bool clearBeforePrompt) {
  for (;;) {
    const int32_t free = p.platform.FreeSpaceOf(targetDirectory);
    if (free == -1) {
      NoteOptionFailure(p, targetDirectory.str() + ": the drive cannot be read (code " +
                               std::to_string(kInvalidDrive) + ")");
      if (IsScripted(p)) return false;
      SavedPosition unused;
      ShowMessage(p, Text("DISK ACCESS ERROR"), ClearBefore | ShowText | WaitKey, unused);
      return false;
    }
    if (free >= MinimumFreeSpace) return true;
    const std::string shortOfSpace = targetDirectory.str() + ": less than " +
                                     std::to_string(MinimumFreeSpace) + " bytes free (code " +
                                     std::to_string(kWriteFault) + ")";
    if (IsScripted(p)) {
      NoteOptionFailure(p, shortOfSpace);
      return false;
    }
    if (clearBeforePrompt) ClearArea(p);
    BlankRow(p);
    Write(p, TitlePrefix);
    Write(p, "INSUFFICIENT SPC ON ");
    Write(p, DriveName(targetDirectory));
    Write(p, " DRV. CHG DSK & [cr]|(C)ONT/(Q)UIT?");
    if (AskChoice(p, Text(), Text("\rCcQq")) == 'Q') {
      NoteOptionFailure(p, shortOfSpace);
      return false;
    }
    if (progressText) {
      BlankRow(p);
      Write(p, *progressText);
      Write(p, PleaseWaitText);
    }
  }
}

bool BeginAddressOutput(Program& p, AddressOutput& out, bool clearBeforePrompt) {
  if (!EnterOutputDirectory(p, out.OutputDirectory)) return false;
  ClearArea(p);
  if (!EnsureFreeSpace(p, out.OutputDirectory, std::nullopt, clearBeforePrompt)) return false;
  out.FileCounter = 1;
  out.BytesInFile = 0;
  return true;
}

bool OpenNextAddressFile(Program& p, AddressOutput& out) {
  for (;;) {
    DirSearch search;
    DirEntryInfo found;
    const Text name = out.FileName();
    Byte code = p.platform.FindFirst(name, kAttrAll, search, found);
    if (code == kNoMoreFiles) {
      // A name that no search shows can still be taken by an entry that is
      // no file (a broken link, a fifo): the exclusive create tells, and the
      // number is skipped like that of an existing file.
      code = out.files.TextOutputFile.Create(p.platform, name, CreateMode::Exclusive,
                                             kConvertBufferSize);
      if (code != kFileExists) {
        out.fileCreated = out.fileCreated || code == kOk;
        out.recordsBeforeFile = out.recordsWritten;
        return Succeeded(p, code, name);
      }
    } else if (!Succeeded(p, code, name)) {
      return false;
    }
    if (out.FileCounter >= kLastFileNumber) {
      ShowNoMoreFileNumbers(p, out);
      return false;
    }
    ++out.FileCounter;
  }
}

void RemoveFileWithoutRecords(Program& p, AddressOutput& out) {
  if (!out.fileCreated || out.recordsWritten > 0) return;
  // A failed close has been reported already, or the file is being taken
  // back: neither asks for another report.
  out.files.TextOutputFile.Close();
  p.platform.DeleteFile(out.FileName());
  out.fileCreated = false;
}

bool SwitchAddressFile(Program& p, AddressOutput& out) {
  if (!Succeeded(p, out.files.TextOutputFile.Close(), out.FileName())) return false;
  NoteFileClosed(p, out.FileName(), out.recordsWritten - out.recordsBeforeFile);
  if (!EnsureFreeSpace(p, out.OutputDirectory, Text(), false)) {
    CloseRunFiles(p);
    return false;
  }
  if (out.FileCounter >= kLastFileNumber) {
    ShowNoMoreFileNumbers(p, out);
    return false;
  }
  ++out.FileCounter;
  if (!OpenNextAddressFile(p, out)) return false;
  out.BytesInFile = 0;
  return true;
}

std::string FullDosName(Program& p, const Text& name) {
  std::string rest(name.view());
  std::replace(rest.begin(), rest.end(), '/', '\\');
  Byte drive = static_cast<Byte>('A' + p.platform.CurrentDrive());
  if (rest.size() >= 2 && rest[1] == ':') {
    drive = UpperCaseChar(static_cast<Byte>(rest[0]));
    rest.erase(0, 2);
  }
  std::string path;
  if (rest.empty() || rest[0] != '\\') {
    Text directory;
    if (drive < 'A' || drive > 'Z' ||
        p.platform.GetCurrentDirectory(static_cast<Byte>(drive - 'A' + 1), directory) != kOk)
      return name.str();
    path = std::string(directory.view().substr(std::min<size_t>(2, directory.size()))) + "\\";
  }
  path += rest;
  // "." and ".." and doubled backslashes as the system takes them.
  std::vector<std::string> parts;
  for (size_t at = 0; at <= path.size();) {
    size_t end = path.find('\\', at);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(at, end - at);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::string full = std::string(1, static_cast<char>(drive)) + ":";
  for (const std::string& part : parts) full += "\\" + part;
  return parts.empty() ? full + "\\" : full;
}

namespace {

// A script that cannot read what the run did must not take it for a success.
void WriteRunLine(Program& p, const std::string& line) {
  if (!p.platform.WriteOutputLine(line))
    NoteOptionFailure(p, "standard output: the run's lines could not be written (code " +
                             std::to_string(kWriteFault) + ")");
}

}  // namespace

void NoteFileClosed(Program& p, const Text& name, uint32_t records) {
  if (!IsScripted(p)) return;
  WriteRunLine(p, FullDosName(p, name) + " " + std::to_string(records) + " RECORDS");
  p.optionRun->records += records;
  ++p.optionRun->files;
}

void NoteRunTotals(Program& p, const std::optional<uint32_t>& valuesCut) {
  if (!IsScripted(p)) return;
  const OptionRun& run = *p.optionRun;
  std::string line =
      std::to_string(run.records) + " RECORDS IN " + std::to_string(run.files) + " FILES";
  if (valuesCut)
    line += ", " + std::to_string(*valuesCut) + " VALUES CUT, " + std::to_string(run.replaced) +
            " CHARACTERS REPLACED BY ?";
  const auto count = [&](uint32_t n, std::string_view what) {
    if (n > 0) line += ", " + std::to_string(n) + " " + std::string(what);
  };
  count(run.withoutAddress, "ROWS WITHOUT AN ADDRESS");
  count(run.unknownSelections, "SELECTION VALUES NOT KNOWN");
  count(run.strayBytes, "BYTES READ AS WINDOWS-1252");
  count(run.stateNames, "STATE NAMES GIVEN THEIR CODE");
  count(run.abroad, "RECORDS OUTSIDE THE US IN THEIR COUNTRY'S ORDER");
  count(run.unknownCountries, "COUNTRIES NOT KNOWN");
  count(run.placesLeftOut, "STATES, CITIES OR CODES LEFT OUT");
  count(run.linesLeftOut, "ADDRESS LINES LEFT OUT");
  count(run.linesCut, "ADDRESS LINES CUT TO 41 CHARACTERS");
  WriteRunLine(p, line);
}

}  // namespace pt
