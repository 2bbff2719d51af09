#include <algorithm>
#include <cstring>

#include "mailer/mailer.h"

namespace pt {

MailerOutput::MailerOutput(Platform& platform, const FileHandle& handle, uint32_t blockSize)
    : platform_(platform), handle_(handle), block_(blockSize) {}

Byte MailerOutput::WriteThrough(const Byte* bytes, uint32_t count) {
  uint32_t done = 0;
  const Byte code = platform_.WriteFile(handle_, bytes, count, done);
  return (code != kOk || done != count) ? kWriteFault : kOk;
}

Byte MailerOutput::Write(const Byte* bytes, uint32_t count) {
  if (block_.empty()) return WriteThrough(bytes, count);
  const auto size = static_cast<uint32_t>(block_.size());
  while (count > 0) {
    // Whole blocks only: every write but the last starts and ends at a
    // multiple of the block size in the file.
    const uint32_t n = std::min(count, size - used_);
    std::memcpy(block_.data() + used_, bytes, n);
    used_ += n;
    bytes += n;
    count -= n;
    if (used_ == size)
      if (const Byte code = Flush(); code != kOk) return code;
  }
  return kOk;
}

Byte MailerOutput::Flush() {
  const uint32_t count = used_;
  used_ = 0;
  if (count == 0) return kOk;
  return WriteThrough(block_.data(), count);
}

}  // namespace pt
