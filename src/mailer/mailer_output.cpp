#include <algorithm>
#include <cstring>

#include "mailer/mailer.h"
#include "mailer/pdf_pages.h"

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
  documentBytes_ = std::make_unique<DocumentBytes>(*this);
  pdf_ = std::make_unique<PdfPages>(settings, *documentBytes_);
}

void MailerOutput::MarkNextPage(const PageBarcode& barcode) {
  if (pdf_) pdf_->MarkNextPage(barcode);
}

Byte MailerOutput::WriteThrough(const Byte* bytes, uint32_t count) {
  uint32_t done = 0;
  const Byte code = platform_.WriteFile(handle_, bytes, count, done);
  return (code != kOk || done != count) ? kWriteFault : kOk;
}

Byte MailerOutput::Write(const Byte* bytes, uint32_t count) {
  if (pdf_) return pdf_->Write(bytes, count);
  return WriteGathered(bytes, count);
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
  if (!pdf_) return Flush();
  if (const Byte code = pdf_->Finish(); code != kOk) return code;
  if (const Byte code = Flush(); code != kOk) return code;
  return platform_.KeepFile(handle_) == kOk ? Byte{kOk} : Byte{kWriteFault};
}

}  // namespace pt
