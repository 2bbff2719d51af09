#include <string>
#include <vector>

#include "console/console.h"

namespace pt {

namespace {

std::vector<Text> MessageRows(Byte code, const Text& file, const Text& drive) {
  const Text onDisk = Text("ON THE DISK IN THE ") + drive + " DRIVE";
  const Text damaged =
      Text("THE DISK IN THE ") + drive + " DRIVE IS EITHER DAMAGED, COPY-PROTECTED, OR UNFORMATTED";
  switch (code) {
    case kFileNotFound: return {"I CANNOT FIND THE FILE NAMED ", file, onDisk};
    case kPathNotFound: return {"I CANNOT FIND THE PATH/FILE NAMED ", file, onDisk};
    case kAccessDenied: return {"I CANNOT ACCESS THE FILE NAMED ", file, onDisk};
    case kDiskFullAtClose:
      return {Text("THE DISK IN THE ") + drive + " DRIVE BECAME FULL WHEN CLOSING THE FILE NAMED ",
              file};
    case kWriteProtected:
      return {"I CANNOT WRITE THE FILE NAMED ", file,
              Text("ON THE WRITE-PROTECTED DISK IN THE ") + drive + " DRIVE"};
    case kUnknownUnit:
      return {"I CANNOT ACCESS AN UNKNOWN UNIT FOR THE FILE NAMED ", file,
              Text("ON THE UNKNOWN ") + drive + " DRIVE"};
    case kDriveNotReady:
      return {"I CANNOT ACCESS THE FILE NAMED ", file,
              Text("BECAUSE THERE IS NO DISK IN THE ") + drive + " DRIVE"};
    case kUnknownCommand:
      return {"I CANNOT EXECUTE AN UNKNOWN COMMAND FOR THE FILE NAMED ", file, onDisk};
    case kDataError:
      return {"A DATA ERROR OCCURRED WHEN ACCESSING ", "THE FILE NAMED ", file, onDisk, damaged};
    case kOutOfPaper:
      return {"THE PRINTER RAN OUT OF PAPER WHILE", "PRINTING THE PARCELTRON TEMPLATES TO IT"};
    case kWriteFault:
      return {"AN ERROR OCCURRED WRITING THE FILE NAMED ", file, onDisk,
              Text("OR THE DISK IN THE ") + drive + " DRIVE HAS INSUFFICIENT SPACE ON IT"};
    case kReadFault:
      return {"AN ERROR OCCURRED READING THE FILE NAMED ", file, onDisk,
              "OR THE FILE IS POSSIBLY A PARCELTRON TEMPLATE FILE AND IT IS TOO SMALL"};
    case kNamesNotDistinct:
      return {"TWO OR ALL THREE OF THE FILENAMES SPECIFIED,",
              "WHETHER INVALID OR NOT, ARE IDENTICAL TO EACH OTHER.",
              "ALL THREE FILENAMES SPECIFIED MUST BE DIFFERENT FROM EACH OTHER"};
    case kWillNotOverwrite:
      return {"I WILL NOT OVERWRITE THE FILE/SUBDIRECTORY NAMED ", file, onDisk};
    default: return {"AN ERROR OCCURRED WHEN ACCESSING THE FILE NAMED ", file, onDisk, damaged};
  }
}

// The meaning of a code in plain words, for the error line when the host
// has no words of its own for the failure.
std::string_view PlainWords(Byte code) {
  switch (code) {
    case kFileNotFound: return "file not found";
    case kPathNotFound: return "path not found";
    case kTooManyOpenFiles: return "too many open files";
    case kAccessDenied: return "access denied";
    case kNotEnoughMemory: return "not enough memory";
    case kInvalidDrive: return "invalid drive";
    case kDiskFullAtClose: return "the disk became full when the file was closed";
    case kWriteProtected: return "the disk is write-protected";
    case kUnknownUnit: return "unknown unit";
    case kDriveNotReady: return "drive not ready";
    case kUnknownCommand: return "unknown command";
    case kDataError: return "data error on the disk";
    case kOutOfPaper: return "the printer ran out of paper";
    case kWriteFault: return "write error, or not enough space on the disk";
    case kReadFault: return "read error, or the file is shorter than it must be";
    case kNamesNotDistinct: return "two or all three of the file names are the same";
    case kWillNotOverwrite: return "the file or directory exists and is not overwritten";
    default: return "disk or device error";
  }
}

}  // namespace

Text DriveName(const Text& filename) {
  if (filename.size() >= 2 && filename[1] == ':') {
    const Byte letter = UpperCaseChar(filename[0]);
    if (letter >= 'A' && letter <= 'Z') return Text::OfChar(letter);
  }
  return Text("DEFAULT");
}

void CloseRunFiles(Program& p) {
  if (p.runFiles == nullptr) return;
  RunFiles& f = *p.runFiles;
  if (f.BinaryInputFile != kNoFile) p.platform.CloseFile(f.BinaryInputFile);
  f.BinaryInputFile = kNoFile;
  f.TextInputFile.Close();
  if (f.BinaryOutputFile != kNoFile) p.platform.CloseFile(f.BinaryOutputFile);
  f.BinaryOutputFile = kNoFile;
  f.TextOutputFile.Close();
}

std::string DiskErrorLine(Program& p, Byte code, const Text& filename) {
  FailureWords words = p.platform.FailureWordsFor(code);
  if (words.words.empty()) {
    words.words = PlainWords(code);
    // These say what failed; no one file did.
    words.namesItself = code == kNamesNotDistinct || code == kOutOfPaper;
  }
  std::string line;
  if (!words.namesItself && !filename.empty()) line = filename.str() + ": ";
  return line + words.words + " (code " + std::to_string(code) + ")";
}

bool ReportedSuccess(Program& p, Byte code, const Text& filename) {
  ReportDiskError(p, code, filename);
  return code == kOk;
}

void ReportDiskError(Program& p, Byte code, const Text& filename) {
  if (code == kOk || code == kNoMoreFiles) return;
  AwaitAfterReport(p, ShowDiskErrorRows(p, code, filename));
}

std::string ShowDiskErrorRows(Program& p, Byte code, const Text& filename) {
  // Taken before the closes the rows make, which are operations of their own.
  std::string errorLine = DiskErrorLine(p, code, filename);
  ShowFailureRows(p, MessageRows(code, filename, DriveName(filename)));
  // A file of records that failed keeps only whole records, or goes.
  if (p.runFiles != nullptr) {
    TextWriter& output = p.runFiles->TextOutputFile;
    if (output.Name() == filename && output.TakeCutBackToTell()) {
      const uint32_t kept = output.WholeRecords();
      Write(p, kept == 0 ? Text("THE FILE WAS REMOVED, AS IT HELD NO WHOLE RECORD")
                         : Text("THE FILE WAS CUT BACK TO ITS LAST WHOLE RECORD (") +
                               NumberText(kept) + Text(" RECORDS)"));
      WriteLineEnd(p);
    }
  }
  return errorLine;
}

void ShowFailureRows(Program& p, const std::vector<Text>& rows) {
  Write(p, kLineEnd);
  Write(p, kLineEnd);
  Write(p, TitlePrefix);
  for (const Text& row : rows) {
    Write(p, row);
    WriteLineEnd(p);
  }
  CloseRunFiles(p);
}

void AwaitKeyAfterReport(Program& p) {
  Write(p, PressAnyKeyText);
  SavedPosition unused;
  ShowMessage(p, Text(), WaitKey | ClearAfter | ShowHelpLine, unused);
}

void EndAfterReport(Program& p, std::string_view errorLine, int exitCode) {
  WriteLineEnd(p);
  Write(p, PressAnyKeyText);
  WaitAnyKey(p);
  ExitWithErrorLine(p, errorLine, exitCode);
}

void ShowFailure(Program& p, const std::vector<Text>& rows, std::string_view errorLine) {
  ShowFailureRows(p, rows);
  AwaitAfterReport(p, errorLine);
}

void NoteOptionFailure(Program& p, std::string_view words) {
  if (p.optionRun == nullptr || !p.optionRun->cause.empty()) return;
  p.optionRun->cause = words;
  p.platform.WriteErrorLine(words);
}

void AwaitAfterReport(Program& p, std::string_view errorLine) {
  if (p.optionRun != nullptr) {
    NoteOptionFailure(p, errorLine);
    // A script's run ends with its failure; nobody is there to press a key.
    if (p.optionRun->scripted) return;
  }
  if (p.InteractiveMode)
    AwaitKeyAfterReport(p);
  else
    EndAfterReport(p, errorLine);
}

}  // namespace pt
