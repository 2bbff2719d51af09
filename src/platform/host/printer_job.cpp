#include "platform/host/printer_job.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/host/child_process.h"

namespace pt {

PrinterJob::~PrinterJob() { Finish(); }

Byte PrinterJob::Start() {
  const std::string spooler = FindOnPath("lp");
  if (spooler.empty()) return kDriveNotReady;
  int data[2];
  if (pipe2(data, O_CLOEXEC) != 0) return kDriveNotReady;
  // The spooler's own words ("request id is ...") would land on the screen.
  const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
  pid_t pid = -1;
  const int error = StartChild(spooler, {"-o", "raw"}, data[0], quiet, quiet, pid);
  if (quiet >= 0) close(quiet);
  close(data[0]);
  if (error != 0) {
    close(data[1]);
    return kDriveNotReady;
  }
  spooler_ = pid;
  pipe_ = data[1];
  return kOk;
}

Byte PrinterJob::Write(const Byte* bytes, uint32_t count, uint32_t& done) {
  done = 0;
  if (pipe_ < 0) return kWriteFault;
  while (done < count) {
    const ssize_t n = write(pipe_, bytes + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return kWriteFault;  // the spooler has gone (the broken pipe signal is ignored)
    }
    done += static_cast<uint32_t>(n);
  }
  return kOk;
}

Byte PrinterJob::Finish() {
  if (spooler_ < 0) return kOk;
  if (pipe_ >= 0) close(pipe_);
  pipe_ = -1;
  int status = 0;
  const bool waited = WaitForChild(spooler_, status);
  spooler_ = -1;
  if (!waited || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return kWriteFault;
  return kOk;
}

}  // namespace pt
