#include "platform/host/stream_console.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/ascii.h"
#include "platform/code_page_437.h"
#include "platform/host/terminal_guard.h"
#include "platform/host/terminal_loss.h"

namespace pt {

namespace {
constexpr size_t kFlushAt = 4096;
}

void StreamConsole::Append(Byte c) {
  if (c == kCr || c == kLf || c == kBs || c == kBel)
    written_ += static_cast<char>(c);
  else
    AppendUtf8(written_, Cp437Glyph(c));
}

void StreamConsole::StreamOutput(Byte c) {
  Append(c);
  if (written_.size() >= kFlushAt) Flush();
}

namespace {

// Where the stretch of printable ASCII from `from` on ends. Eight bytes a
// step: a word none of whose bytes is below a space or above "~".
const Byte* PlainEnd(const Byte* from, const Byte* end) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  for (; end - from >= 8; from += 8) {
    uint64_t word;
    std::memcpy(&word, from, 8);
    const uint64_t below = (word - kOnes * ' ') & ~word;
    const uint64_t above = (word + kOnes * (0x80 - kDel)) | word;
    if (((below | above) & (kOnes * 0x80)) != 0) break;
  }
  while (from < end && *from >= ' ' && *from < kDel) ++from;
  return from;
}

}  // namespace

void StreamConsole::StreamOutputRun(const Byte* bytes, uint32_t count) {
  const Byte* end = bytes + count;
  while (bytes < end) {
    // Printable ASCII is its own glyph: such a stretch goes in as it is.
    const Byte* plain = PlainEnd(bytes, end);
    written_.append(reinterpret_cast<const char*>(bytes), plain - bytes);
    if (plain < end) Append(*plain++);
    bytes = plain;
  }
  if (written_.size() >= kFlushAt) Flush();
}

void StreamConsole::Flush() {
  size_t done = 0;
  while (!outputGone_ && done < written_.size()) {
    const ssize_t n = write(output_, written_.data() + done, written_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      outputGone_ = true;  // a closed pipe: the rest has no reader
      outputError_ = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  written_.clear();
}

void StreamConsole::Fill(int timeoutMs) {
  if (ended_ || HasByte()) return;
  // An ending signal noted for the program wakes the wait too.
  pollfd fds[2] = {{input_, POLLIN, 0}, {TerminalWakeFd(), POLLIN, 0}};
  const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
  const int ready = poll(fds, count, timeoutMs);
  if (ready < 0) {
    if (errno != EINTR) ended_ = true;
    return;
  }
  if (count == 2 && fds[1].revents != 0) DrainTerminalWake();
  const pollfd& fd = fds[0];
  if (fd.revents == 0) return;
  if (fd.revents & POLLNVAL) {
    ended_ = true;
    return;
  }
  Byte buffer[4096];
  const ssize_t n = read(input_, buffer, sizeof buffer);
  if (n > 0) {
    pending_.assign(buffer, buffer + n);
    next_ = 0;
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    ended_ = true;
  }
}

bool StreamConsole::KeyWaiting() {
  Fill(0);
  return HasByte() || ended_;
}

bool StreamConsole::NextKey(Byte& key) {
  while (!HasByte() && !ended_ && !DeferredEndingSignal()) {
    Flush();
    Fill(-1);
  }
  if (!HasByte()) return false;
  key = pending_[next_++];
  return true;
}

void StreamConsole::WaitForKey() {
  if (HasByte() || ended_ || DeferredEndingSignal()) return;
  Flush();
  Fill(-1);
}

}  // namespace pt
