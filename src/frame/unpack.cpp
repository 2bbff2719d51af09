// Menu key U: writes the eight embedded files into the current directory.
#include "frame/frame.h"

namespace pt {
namespace {

// Files 1-5 fill the first progress row, 6-8 the second.
constexpr int kFilesOnFirstRow = 5;

void UnpackOne(Program& p, const EmbeddedFile& file) {
  Write(p, file.name);
  Write(p, "...");
  ExpandPackedText(p, Text(file.name), *file.text);
}

}  // namespace

void UnpackFiles(Program& p) {
  // Unattended: a failure ends the program after its report.
  p.InteractiveMode = false;
  p.EchoPackedText = false;
  Write(p, "UNPACKING (please wait):");
  WriteLineEnd(p);
  for (int i = 0; i < kFilesOnFirstRow; ++i) UnpackOne(p, EmbeddedFiles[i]);
  WriteLineEnd(p);
  for (int i = kFilesOnFirstRow; i < kEmbeddedFileCount; ++i) UnpackOne(p, EmbeddedFiles[i]);
  WriteLineEnd(p);
  WriteLineEnd(p);
  Write(p, "ALL FILES UNPACKED FROM PRCLTN11.EXE");
  WriteLineEnd(p);
  Write(p, PressAnyKeyText);
  WaitAnyKey(p);
  p.InteractiveMode = true;
  p.EchoPackedText = true;
}

}  // namespace pt
