#include <algorithm>
#include <cstring>

#include "mailer/mailer.h"
#include "mailer/pdf_pages.h"
#include "platform/ascii.h"

namespace pt {

// The document's bytes go the way the pages of a text output go.
class MailerOutput::DocumentBytes : public PdfByteSink {
 public:
  explicit DocumentBytes(MailerOutput& output) : output_(output) {}
  Byte WriteDocumentBytes(const Byte* bytes, uint32_t count) override {
    return output_.WriteGathered(bytes, count);
  }

 private:
  MailerOutput& output_;
};

MailerOutput::MailerOutput(Platform& platform, const FileHandle& handle, uint32_t blockSize)
    : platform_(platform), handle_(handle), block_(blockSize) {}

MailerOutput::~MailerOutput() = default;

void MailerOutput::MakePdf(const PdfSettings& settings) {
  settings_ = std::make_unique<PdfSettings>(settings);
  pdf_ = std::make_unique<PdfPages>(settings, DocumentSink());
}

PdfByteSink& MailerOutput::DocumentSink() {
  if (!documentBytes_) documentBytes_ = std::make_unique<DocumentBytes>(*this);
  return *documentBytes_;
}

Byte MailerOutput::WriteThrough(const Byte* bytes, uint32_t count) {
  uint32_t done = 0;
  const Byte code = platform_.WriteFile(handle_, bytes, count, done);
  return (code != kOk || done != count) ? kWriteFault : kOk;
}

Byte MailerOutput::Write(const Byte* bytes, uint32_t count) {
  if (pdf_) return pdf_->Write(bytes, count);
  if (formFeeds_) return WritePaged(bytes, count);
  return WriteGathered(bytes, count);
}

// The pages as they come, a form feed after each whole one.
Byte MailerOutput::WritePaged(const Byte* bytes, uint32_t count) {
  if (!firstByteSeen_ && count > 0) {
    firstByteSeen_ = true;
    if (bytes[0] == kFormFeed) {
      if (const Byte code = WriteGathered(bytes, 1); code != kOk) return code;
      ++bytes;
      --count;
    }
  }
  while (count > 0) {
    const uint32_t n = std::min<uint32_t>(count, kTemplatePageSize - pageUsed_);
    if (const Byte code = WriteGathered(bytes, n); code != kOk) return code;
    pageUsed_ += n;
    bytes += n;
    count -= n;
    if (pageUsed_ == kTemplatePageSize) {
      pageUsed_ = 0;
      const Byte formFeed = kFormFeed;
      if (const Byte code = WriteGathered(&formFeed, 1); code != kOk) return code;
    }
  }
  return kOk;
}

Byte MailerOutput::WriteGathered(const Byte* bytes, uint32_t count) {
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

Byte MailerOutput::Finish() {
  if (!IsPdf()) return Flush();
  if (pdf_)
    if (const Byte code = pdf_->Finish(); code != kOk) return code;
  if (const Byte code = Flush(); code != kOk) return code;
  return platform_.KeepFile(handle_) == kOk ? Byte{kOk} : Byte{kWriteFault};
}

}  // namespace pt
