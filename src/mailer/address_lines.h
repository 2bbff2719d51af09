#pragma once
// Where a run's address lines come from: the address files, or a source
// the caller hands over (a spreadsheet converted as it is read), which
// gives the lines those files would hold.
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"

namespace pt {

// A source that turns its input down as no address input at all, told as a
// report is: its rows, the line for standard error and the exit code of an
// unattended run.
struct AddressRefusal {
  std::vector<Text> rows;
  std::string errorLine;
  int exitCode = 1;
};

class AddressLines {
 public:
  virtual ~AddressLines() = default;
  // False while a line is left (or a read fails: ReadLine then says so).
  virtual bool AtEnd() = 0;
  // The next line (at most 255 characters), or the code for CurrentName().
  virtual Byte ReadLine(Text& line) = 0;
  virtual Byte Close() = 0;
  // The file being read, for a report.
  virtual const Text& CurrentName() const = 0;
  // The lines are only counted (a first pass): what the source would tell
  // standard error is left to the run's own pass.
  virtual void CountOnly() {}
  // After a failed ReadLine: the report when the input itself is at fault
  // (words of its own); null when the code says it.
  virtual std::unique_ptr<AddressRefusal> ReadRefusal() const { return nullptr; }
};

class AddressSources {
 public:
  virtual ~AddressSources() = default;
  // Opens the lines of name: kOk; a code for lines->CurrentName() (lines is
  // set whenever the name could be read at all); or a refusal, when it is
  // no address input (lines null then).
  virtual Byte Open(Program& p, const Text& name, std::unique_ptr<AddressLines>& lines,
                    std::unique_ptr<AddressRefusal>& refusal) const = 0;
};

// The address files alone: a name, or a wildcard (AddressFileReader).
const AddressSources& AddressFilesOnly();

}  // namespace pt
