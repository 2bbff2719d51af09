#include "platform/host/library_messages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/error_line.h"
#include "platform/host/error_lines.h"

namespace pt {

namespace {

int g_caught = -1;  // the file standard error goes to while it is caught

}  // namespace

bool BeginCatchingLibraryMessages() {
  if (g_caught >= 0) return true;
  const int caught = memfd_create("parceltron-library-messages", MFD_CLOEXEC);
  if (caught < 0) return false;
  std::fflush(stderr);
  // The program's own lines still go to the real standard error.
  if (!SetStandardErrorAside() || dup2(caught, STDERR_FILENO) < 0) {
    RestoreStandardError();
    close(caught);
    return false;
  }
  g_caught = caught;
  return true;
}

void EndCatchingLibraryMessages() {
  if (g_caught < 0) return;
  std::fflush(stderr);
  RestoreStandardError();
  std::string text;
  char block[4096];
  for (off_t at = 0;;) {
    const ssize_t n = pread(g_caught, block, sizeof block, at);
    if (n <= 0) break;
    text.append(block, static_cast<size_t>(n));
    at += n;
  }
  close(g_caught);
  g_caught = -1;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + at, end - at);
    if (!line.empty())
      WriteErrorLineText(ErrorLineText("written while the screen was up: " + std::string(line)));
    at = end + 1;
  }
}

}  // namespace pt
