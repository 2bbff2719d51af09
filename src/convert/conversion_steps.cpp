#include "convert/conversion_steps.h"

#include "packed/packed.h"

namespace pt {

bool ConfirmIntroduction(Program& p, const PackedText& intro) {
  ClearArea(p);
  ExpandPackedText(p, Text(), intro);
  return AskChoice(p, Text(), Text("YyNn")) == 'Y';
}

bool ChooseInputFile(Program& p, std::string_view kind, Text& name) {
  ClearArea(p);
  AskFileName(p, name, std::string(kind) + " $M$ file");
  return p.BrowseResult == FileChosen;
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
  WriteLineEnd(p);
  WriteLineEnd(p);
  Write(p, "Type in first two digits of the year (e.g. 19 for the years 1900-1999)");
  WriteLineEnd(p);
  Write(p, "{use backspace to fix and press enter to continue}");
  WriteLineEnd(p);
  return EnterLine(p, 2, Text("\x08\r0123456789"));
}

bool CloseConversionFiles(Program& p, const Text& inputName, const AddressOutput& out) {
  SharedFiles& f = p.files;
  Byte inputCode = kOk;
  if (f.BinaryInputFile != kNoFile) {
    inputCode = p.platform.CloseFile(f.BinaryInputFile);
    f.BinaryInputFile = kNoFile;
  }
  if (f.TextInputFile.IsOpen()) inputCode = f.TextInputFile.Close();
  if (!Succeeded(p, inputCode, inputName)) return false;
  return Succeeded(p, f.TextOutputFile.Close(), out.FileName());
}

}  // namespace pt
