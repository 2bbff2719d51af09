#pragma once
// Steps the two converters share around the output side: the file dialog,
// the input's directory entry and the closing of both files.
#include "convert/convert.h"

namespace pt {

// How one pass of a converter ended: over to its introduction, or done.
enum class Outcome { StartOver, Done };

// Runs the steps of one pass. A pass that starts over before its first
// record leaves no address file.
template <class Steps>
Outcome RunPass(Program& p, AddressOutput& out, Steps steps) {
  const Outcome outcome = steps();
  if (outcome == Outcome::StartOver) RemoveFileWithoutRecords(p, out);
  return outcome;
}

// Writes "For <kind> $M$ file..." and asks for the input's name. False when
// no file was chosen.
bool ChooseInputFile(Program& p, std::string_view kind, Text& name);

// Searches for the input as a file (no directory, no volume label). A name
// that is not found is reported as a missing file. False after a report.
bool FindInputFile(Program& p, const Text& name, DirEntryInfo& entry);

// Asks for the first two digits of the year that two-digit years get.
Text AskCenturyDigits(Program& p);

// Closes the input (binary or text) and the address file, each close
// reported with its file's name. False after a report.
bool CloseConversionFiles(Program& p, const Text& inputName, AddressOutput& out);

// The end of a scripted conversion whose files are closed: the last file's
// line and the totals; a run without a record leaves no file. Nothing in
// the menu.
void NoteConversionEnd(Program& p, AddressOutput& out);

// Writes text as rows of at most 79 characters, each with its line end: a
// row breaks after the last space that fits, and a longer word (a long
// path) at column 79, so that no word is torn where a space would do.
void WriteWrappedRows(Program& p, std::string_view text);

// When values were cut to fit a line, one row says how many, just before
// the conversion ends; nothing waits for a key. Returns the row (empty when
// nothing was cut), for the menu to show again once it is drawn over it.
Text ShowValuesCut(Program& p, const AddressOutput& out);

}  // namespace pt
