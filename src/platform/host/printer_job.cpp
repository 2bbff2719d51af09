#include "platform/host/printer_job.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/code_page_437.h"
#include "platform/host/child_process.h"
#include "platform/host/dos_errors.h"

namespace pt {

std::vector<std::string> SplitPrintCommand(const std::string& line) {
  static constexpr const char* kBlanks = " \t\r\n";
  std::vector<std::string> words;
  size_t start = line.find_first_not_of(kBlanks);
  while (start != std::string::npos) {
    const size_t end = line.find_first_of(kBlanks, start);
    words.push_back(line.substr(start, end == std::string::npos ? end : end - start));
    start = line.find_first_not_of(kBlanks, end);
  }
  return words;
}

std::vector<std::string> PrintCommand() {
  const char* setting = std::getenv("PARCELTRON_PRINT");
  std::vector<std::string> words = SplitPrintCommand(setting != nullptr ? setting : "");
  if (words.empty()) words = {"lp", "-o", "raw"};
  return words;
}

namespace {

// "print command "lp -o raw"", as the user's setting spells it.
std::string CommandWords(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) line += (line.empty() ? "" : " ") + word;
  return "print command \"" + Utf8ToCp437(line) + "\"";
}

Byte PrinterFailure(Byte code, const std::string& command, std::string_view what) {
  NoteHostFailure(code, command + " " + std::string(what), true);
  return code;
}

}  // namespace

PrinterJob::~PrinterJob() { Finish(); }

Byte PrinterJob::Start() {
  std::vector<std::string> arguments = PrintCommand();
  command_ = CommandWords(arguments);
  const std::string spooler = FindOnPath(arguments.front());
  if (spooler.empty()) return PrinterFailure(kDriveNotReady, command_, "could not be started");
  arguments.erase(arguments.begin());
  int data[2];
  if (pipe2(data, O_CLOEXEC) != 0)
    return PrinterFailure(kDriveNotReady, command_, "could not be started");
  // The command's own words ("request id is ...") would land on the screen.
  const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
  pid_t pid = -1;
  const int error = StartChild(spooler, arguments, data[0], quiet, quiet, pid);
  if (quiet >= 0) close(quiet);
  close(data[0]);
  if (error != 0) {
    close(data[1]);
    return PrinterFailure(kDriveNotReady, command_, "could not be started");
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
      // The command has gone (the broken pipe signal is ignored).
      return PrinterFailure(kWriteFault, command_, "stopped taking the pages");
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
  if (!waited) return PrinterFailure(kWriteFault, command_, "could not be waited for");
  if (WIFSIGNALED(status))
    return PrinterFailure(kWriteFault, command_,
                          "was ended by signal " + std::to_string(WTERMSIG(status)));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return PrinterFailure(kWriteFault, command_,
                          "ended with exit status " + std::to_string(WEXITSTATUS(status)));
  return kOk;
}

void PrinterJob::Cancel() {
  if (spooler_ < 0) return;
  kill(spooler_, SIGTERM);
  if (pipe_ >= 0) close(pipe_);
  pipe_ = -1;
  int status = 0;
  WaitForChild(spooler_, status);
  spooler_ = -1;
}

}  // namespace pt
