#pragma once
// The PRN device: one print job through the user's print command, fed
// through a pipe. The command is PARCELTRON_PRINT split into words, or
// `lp -o raw` (the default queue, bytes unchanged) when that is unset or
// blank.
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace pt {

// The words of a print command: split at spaces and tabs (line ends
// count as blanks too), nothing else. No shell ever sees the command, so
// quotes, backslashes, $ and * are ordinary characters of a word.
std::vector<std::string> SplitPrintCommand(const std::string& line);

// The command PRN runs: the words of PARCELTRON_PRINT, or lp -o raw.
std::vector<std::string> PrintCommand();

// On a request to end or a hang-up: each print command still running gets
// SIGTERM, and SIGKILL if it is still there 2 s later, which the program
// does not wait for. Safe in a signal handler.
void EndPrintCommands();

class PrinterJob {
 public:
  PrinterJob() = default;
  PrinterJob(const PrinterJob&) = delete;
  PrinterJob& operator=(const PrinterJob&) = delete;
  ~PrinterJob();

  // kOk, or kDriveNotReady when the print command cannot be started.
  Byte Start();
  // kOk, or kWriteFault with done short when the command takes no more.
  Byte Write(const Byte* bytes, uint32_t count, uint32_t& done);
  // Ends the job: kOk, or kWriteFault when the command failed.
  Byte Finish();
  // Ends the job unprinted: the command is stopped before it has seen the
  // end of its input.
  void Cancel();

 private:
  pid_t spooler_ = -1;
  int pipe_ = -1;
  int slot_ = -1;  // among the commands a request to end ends
  // How the error line names the command.
  std::string command_;
};

}  // namespace pt
