#include "platform/text_file.h"

#include <algorithm>
#include <cstring>

#include "platform/ascii.h"

namespace pt {

namespace {

// A text keeps what fits its maximum; a whole line keeps everything.
void AppendRun(Text& line, std::string_view run) { line.Append(run); }
void AppendRun(std::string& line, std::string_view run) { line.append(run); }

}  // namespace

Byte TextReader::Open(Platform& platform, const Text& name, uint32_t bufferSize) {
  Close();  // a file still open would otherwise keep its handle for good
  platform_ = &platform;
  buffer_.Make(std::max<uint32_t>(bufferSize, 16));
  pos_ = filled_ = bufferStart_ = 0;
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
  const Byte code = platform_->ReadFile(handle_, buffer_.data(), buffer_.size(), done);
  if (code != kOk) {
    error_ = code;
    endOfData_ = true;
    bufferStart_ += filled_;
    pos_ = filled_ = 0;
    return false;
  }
  if (done == 0) {
    // The buffer keeps the end of the file, so a seek back into it reads no
    // more.
    endOfData_ = true;
    return false;
  }
  bufferStart_ += filled_;
  pos_ = 0;
  filled_ = done;
  return true;
}

bool TextReader::PeekByte(Byte& c) {
  if (pos_ >= filled_ && !Fill()) return false;
  c = buffer_[pos_];
  if (c == kEndOfFileMark) {
    EndAtMark();
    return false;
  }
  return true;
}

void TextReader::EndAtMark() {
  endOfData_ = true;
  filled_ = pos_;  // nothing after the end-of-file byte counts
}

bool TextReader::AtEndOfBuffer() {
  Byte c;
  if (PeekByte(c)) return false;
  // A failed read is not the end: the next ReadLine hands its code over.
  return error_ == kOk;
}

Byte TextReader::ReadLineAcrossBuffer(Text& line) { return ReadLineInto(line); }

Byte TextReader::ReadWholeLine(std::string& line) { return ReadLineInto(line); }

template <typename Line>
Byte TextReader::ReadLineInto(Line& line) {
  line.clear();
  while (pos_ < filled_ || Fill()) {
    // The characters up to the line end go in as one run; past the text's
    // maximum the rest of the line is skipped.
    const Byte* run = buffer_.data() + pos_;
    const Byte* end = buffer_.data() + filled_;
    const Byte* stop = FindLineEnd(run, end);
    AppendRun(line, std::string_view(reinterpret_cast<const char*>(run),
                                     static_cast<size_t>(stop - run)));
    pos_ += static_cast<uint32_t>(stop - run);
    if (stop == end) continue;  // the line goes on in the next fill
    const Byte ending = *stop;
    if (ending == kEndOfFileMark) {
      EndAtMark();
      break;
    }
    ++pos_;
    Byte c;
    if (ending == kCr && PeekByte(c) && c == kLf) ++pos_;
    return kOk;
  }
  const Byte code = error_;
  error_ = kOk;
  return code;
}

Byte TextReader::Seek(uint32_t position) {
  if (handle_ == kNoFile) return kInvalidHandle;
  if (error_ == kOk && position >= bufferStart_ && position < bufferStart_ + filled_) {
    pos_ = position - bufferStart_;
    return kOk;
  }
  const Byte code = platform_->SeekFile(handle_, position);
  pos_ = filled_ = 0;
  bufferStart_ = position;
  endOfData_ = false;
  error_ = kOk;
  return code;
}

Byte TextReader::Close() {
  if (handle_ == kNoFile) return kOk;
  const Byte code = platform_->CloseFile(handle_);
  handle_ = kNoFile;
  pos_ = filled_ = 0;
  endOfData_ = true;  // a closed reader has nothing more to give
  buffer_.Free();
  return code;
}

Byte TextWriter::Create(Platform& platform, const Text& name, CreateMode mode,
                        uint32_t bufferSize) {
  Close();
  platform_ = &platform;
  buffer_.Make(std::max<uint32_t>(bufferSize, 16));
  used_ = stored_ = wholeEnd_ = wholeRecords_ = 0;
  marks_.clear();
  cutBack_ = told_ = false;
  name_ = name;
  FileHandle h = kNoFile;
  const Byte code = platform.CreateFile(name, mode, h);
  if (code == kOk) handle_ = h;
  return code;
}

void TextWriter::CountStoredMarks() {
  size_t stored = 0;
  while (stored < marks_.size() && marks_[stored] <= stored_) wholeEnd_ = marks_[stored++];
  wholeRecords_ += static_cast<uint32_t>(stored);
  marks_.erase(marks_.begin(), marks_.begin() + static_cast<std::ptrdiff_t>(stored));
}

void TextWriter::CutBackToWholeRecords() {
  CountStoredMarks();
  marks_.clear();
  cutBack_ = true;
  if (stored_ == wholeEnd_) return;
  if (platform_->SeekFile(handle_, wholeEnd_) == kOk && platform_->TruncateFile(handle_) == kOk)
    stored_ = wholeEnd_;
}

Byte TextWriter::Put(const Byte* bytes, uint32_t count) {
  if (handle_ == kNoFile) return kInvalidHandle;
  while (count > 0) {
    if (used_ == buffer_.size()) {
      const Byte code = Flush();
      if (code != kOk) return code;
    }
    const uint32_t n = std::min<uint32_t>(count, buffer_.size() - used_);
    std::memcpy(buffer_.data() + used_, bytes, n);
    used_ += n;
    bytes += n;
    count -= n;
  }
  return kOk;
}

Byte TextWriter::Write(const Text& text) { return Put(text.data(), text.size()); }

Byte TextWriter::WriteBytes(std::string_view bytes) {
  return Put(reinterpret_cast<const Byte*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
}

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
  stored_ += done;
  if (code == kOk && !shortWrite) {
    CountStoredMarks();
    return kOk;
  }
  // A file of records keeps no part of one.
  if (!marks_.empty() || wholeRecords_ > 0) CutBackToWholeRecords();
  return code != kOk ? code : Byte{kWriteFault};
}

Byte TextWriter::Close() {
  if (handle_ == kNoFile) return kOk;
  const Byte flushed = Flush();
  const Byte closed = platform_->CloseFile(handle_);
  handle_ = kNoFile;
  buffer_.Free();
  if (cutBack_ && wholeRecords_ == 0) platform_->DeleteFile(name_);
  if (flushed != kOk) return kDiskFullAtClose;
  return closed;
}

}  // namespace pt
