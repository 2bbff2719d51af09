#include "convert/conversion_steps.h"

namespace pt {

bool ChooseInputFile(Program& p, std::string_view kind, Text& name) {
  if (IsScripted(p)) {
    name = p.optionRun->input;
    return true;
  }
  ClearArea(p);
  return AskFileName(p, name, std::string(kind) + " $M$ file").Chosen();
}

bool FindInputFile(Program& p, const Text& name, DirEntryInfo& entry) {
  DirSearch search;
  Byte code = p.platform.FindFirst(name, kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive,
                                   search, entry);
  // "No such entry" is silent in the reporter; here it means a missing file.
  if (code == kNoMoreFiles) code = kFileNotFound;
  return Succeeded(p, code, name);
}

Text AskCenturyDigits(Program& p) {
  if (IsScripted(p)) return p.optionRun->century;
  WriteLineEnd(p);
  WriteLineEnd(p);
  Write(p, "Type in first two digits of the year (e.g. 19 for the years 1900-1999)");
  WriteLineEnd(p);
  Write(p, "{use backspace to fix and press enter to continue}");
  WriteLineEnd(p);
  return EnterLine(p, 2, Text("\x08\r0123456789"));
}

bool CloseConversionFiles(Program& p, const Text& inputName, AddressOutput& out) {
  RunFiles& f = out.files;
  Byte inputCode = kOk;
  if (f.BinaryInputFile != kNoFile) {
    inputCode = p.platform.CloseFile(f.BinaryInputFile);
    f.BinaryInputFile = kNoFile;
  }
  if (f.TextInputFile.IsOpen()) inputCode = f.TextInputFile.Close();
  if (!Succeeded(p, inputCode, inputName)) return false;
  return Succeeded(p, f.TextOutputFile.Close(), out.FileName());
}

void NoteConversionEnd(Program& p, AddressOutput& out) {
  if (!IsScripted(p)) return;
  if (out.recordsWritten == 0)
    RemoveFileWithoutRecords(p, out);
  else if (out.fileCreated)
    NoteFileClosed(p, out.FileName(), out.recordsWritten - out.recordsBeforeFile);
  NoteRunTotals(p, out.valuesCut);
}

void WriteWrappedRows(Program& p, std::string_view text) {
  constexpr size_t kRowWidth = 79;
  do {
    size_t take = text.size();
    if (take > kRowWidth) {
      const size_t space = text.substr(0, kRowWidth).rfind(' ');
      take = space == std::string_view::npos ? kRowWidth : space + 1;
    }
    Write(p, text.substr(0, take));
    WriteLineEnd(p);
    text.remove_prefix(take);
  } while (!text.empty());
}

Text ShowValuesCut(Program& p, const AddressOutput& out) {
  if (out.valuesCut == 0) return Text();
  BlankRow(p);
  const Text row = Text(TitlePrefix) + NumberText(out.valuesCut) +
                   " VALUE(S) CUT TO FIT A LINE; NOTHING PRINTED CHANGED";
  Write(p, row);
  WriteLineEnd(p);
  return row;
}

}  // namespace pt
