#pragma once
// The PRN device: one print job through the system's spooler, `lp -o raw`,
// fed through a pipe.
#include <sys/types.h>

#include "platform/platform.h"

namespace pt {

class PrinterJob {
 public:
  PrinterJob() = default;
  PrinterJob(const PrinterJob&) = delete;
  PrinterJob& operator=(const PrinterJob&) = delete;
  ~PrinterJob();

  // kOk, or kDriveNotReady when the spooler cannot be started.
  Byte Start();
  // kOk, or kWriteFault with done short when the spooler takes no more.
  Byte Write(const Byte* bytes, uint32_t count, uint32_t& done);
  // Ends the job: kOk, or kWriteFault when the spooler failed.
  Byte Finish();

 private:
  pid_t spooler_ = -1;
  int pipe_ = -1;
};

}  // namespace pt
