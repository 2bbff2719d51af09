#include "platform/text_file.h"

#include <algorithm>
#include <cstring>

#include "platform/ascii.h"

namespace pt {

Byte TextReader::Open(Platform& platform, const Text& name, uint32_t bufferSize) {
  Close();  // a file still open would otherwise keep its handle for good
  platform_ = &platform;
  buffer_.assign(std::max<uint32_t>(bufferSize, 16), 0);
  pos_ = filled_ = 0;
  endOfData_ = false;
  error_ = kOk;
  FileHandle h = kNoFile;
  const Byte code = platform.OpenFile(name, OpenMode::Read, h);
  if (code == kOk) handle_ = h;
  return code;
}

bool TextReader::Fill() {
  if (endOfData_ || handle_ == kNoFile) return false;
  uint32_t done = 0;
  const Byte code = platform_->ReadFile(handle_, buffer_.data(),
                                        static_cast<uint32_t>(buffer_.size()), done);
  pos_ = 0;
  filled_ = done;
  if (code != kOk) {
    error_ = code;
    endOfData_ = true;
    filled_ = 0;
    return false;
  }
  if (done == 0) {
    endOfData_ = true;
    return false;
  }
  return true;
}

bool TextReader::PeekByte(Byte& c) {
  if (pos_ >= filled_ && !Fill()) return false;
  c = buffer_[pos_];
  if (c == kEndOfFileMark) {
    endOfData_ = true;
    filled_ = pos_;  // nothing after the end-of-file byte counts
    return false;
  }
  return true;
}

bool TextReader::AtEnd() {
  Byte c;
  if (PeekByte(c)) return false;
  // A failed read is not the end: the next ReadLine hands its code over.
  return error_ == kOk;
}

Byte TextReader::ReadLine(Text& line) {
  line.clear();
  Byte c;
  while (PeekByte(c)) {
    ++pos_;
    if (c == kLf) return kOk;
    if (c == kCr) {
      if (PeekByte(c) && c == kLf) ++pos_;
      return kOk;
    }
    line.push_back(c);  // past the text's maximum the rest is skipped
  }
  const Byte code = error_;
  error_ = kOk;
  return code;
}

Byte TextReader::Close() {
  if (handle_ == kNoFile) return kOk;
  const Byte code = platform_->CloseFile(handle_);
  handle_ = kNoFile;
  pos_ = filled_ = 0;
  endOfData_ = true;  // a closed reader has nothing more to give
  buffer_.clear();
  buffer_.shrink_to_fit();
  return code;
}

Byte TextWriter::Create(Platform& platform, const Text& name, CreateMode mode,
                        uint32_t bufferSize) {
  Close();
  platform_ = &platform;
  buffer_.assign(std::max<uint32_t>(bufferSize, 16), 0);
  used_ = 0;
  FileHandle h = kNoFile;
  const Byte code = platform.CreateFile(name, mode, h);
  if (code == kOk) handle_ = h;
  return code;
}

Byte TextWriter::Put(const Byte* bytes, uint32_t count) {
  if (handle_ == kNoFile) return kInvalidHandle;
  while (count > 0) {
    if (used_ == buffer_.size()) {
      const Byte code = Flush();
      if (code != kOk) return code;
    }
    const uint32_t n = std::min<uint32_t>(count, static_cast<uint32_t>(buffer_.size()) - used_);
    std::memcpy(buffer_.data() + used_, bytes, n);
    used_ += n;
    bytes += n;
    count -= n;
  }
  return kOk;
}

Byte TextWriter::Write(const Text& text) { return Put(text.data(), text.size()); }

Byte TextWriter::WriteLine(const Text& line) {
  static const Byte kLineEnd[2] = {kCr, kLf};
  const Byte code = Put(line.data(), line.size());
  return code != kOk ? code : Put(kLineEnd, 2);
}

Byte TextWriter::Flush() {
  if (handle_ == kNoFile || used_ == 0) return kOk;
  uint32_t done = 0;
  const Byte code = platform_->WriteFile(handle_, buffer_.data(), used_, done);
  const bool shortWrite = done != used_;
  used_ = 0;
  if (code != kOk) return code;
  return shortWrite ? kWriteFault : kOk;
}

Byte TextWriter::Close() {
  if (handle_ == kNoFile) return kOk;
  const Byte flushed = Flush();
  const Byte closed = platform_->CloseFile(handle_);
  handle_ = kNoFile;
  buffer_.clear();
  buffer_.shrink_to_fit();
  if (flushed != kOk) return kDiskFullAtClose;
  return closed;
}

}  // namespace pt
