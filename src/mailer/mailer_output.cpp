#include <algorithm>
#include <cstring>

#include "mailer/mailer.h"
#include "mailer/pdf_pages.h"
#include "platform/ascii.h"

namespace pt {

MailerOutput::MailerOutput(Platform& platform, const FileHandle& handle, uint32_t blockSize)
    : platform_(platform), handle_(handle), block_(blockSize) {}

Byte MailerOutput::WriteThrough(const Byte* bytes, uint32_t count) {
  uint32_t done = 0;
  const Byte code = platform_.WriteFile(handle_, bytes, count, done);
  // A short write is a fault even when the code is kOk, such as 300 bytes done of 512.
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
  // Emptied before the write, so a block that fails is not written again by a later Flush.
  used_ = 0;
  if (count == 0) return kOk;
  return WriteThrough(block_.data(), count);
}

Byte MailerOutput::Keep() { return platform_.KeepFile(handle_) == kOk ? kOk : kWriteFault; }

namespace {

class BytePages final : public PageSink {
 public:
  BytePages(MailerOutput& output, bool formFeeds) : output_(output), formFeeds_(formFeeds) {}
  bool IsDocument() const override { return false; }
  Byte Begin() override {
    const Byte formFeed = kFormFeed;
    return output_.Write(&formFeed, 1);
  }
  Byte WritePages(const Byte* pages, int count, const PageBarcode*) override {
    if (!formFeeds_) return output_.Write(pages, static_cast<uint32_t>(count * kTemplatePageSize));
    // A form feed after every page, for a printer that does not count lines.
    const Byte formFeed = kFormFeed;
    for (int i = 0; i < count; ++i) {
      if (const Byte code = output_.Write(pages + i * kTemplatePageSize, kTemplatePageSize);
          code != kOk)
        return code;
      if (const Byte code = output_.Write(&formFeed, 1); code != kOk) return code;
    }
    return kOk;
  }
  Byte Flush() override { return output_.Flush(); }
  Byte Finish() override {
    if (const Byte code = output_.Flush(); code != kOk) return code;
    return output_.Keep();
  }

 private:
  MailerOutput& output_;
  bool formFeeds_;
};

// Each template page one page of the document; the document's bytes go the
// way the pages' bytes would.
class PdfDocumentPages final : public PageSink, private PdfByteSink {
 public:
  PdfDocumentPages(const PdfSettings& settings, MailerOutput& output)
      : output_(output), settings_(settings), pdf_(settings, *this) {}
  bool IsDocument() const override { return true; }
  const PdfSettings* Settings() const override { return &settings_; }
  // A document that could not be begun fails at once, where the bytes'
  // form feed would be written.
  Byte Begin() override { return pdf_.Failed() ? kWriteFault : kOk; }
  Byte WritePages(const Byte* pages, int count, const PageBarcode* barcode) override {
    for (int i = 0; i < count; ++i)
      if (const Byte code =
              pdf_.DrawPage(pages + i * kTemplatePageSize, i == 0 ? barcode : nullptr);
          code != kOk)
        return code;
    return kOk;
  }
  Byte Flush() override { return output_.Flush(); }
  Byte Finish() override {
    if (const Byte code = pdf_.Finish(); code != kOk) return code;
    if (const Byte code = output_.Flush(); code != kOk) return code;
    return output_.Keep();
  }

 private:
  Byte WriteDocumentBytes(const Byte* bytes, uint32_t count) override {
    return output_.Write(bytes, count);
  }

  MailerOutput& output_;
  PdfSettings settings_;
  PdfPages pdf_;
};

}  // namespace

std::unique_ptr<PageSink> MakeBytePages(MailerOutput& output, bool formFeeds) {
  return std::make_unique<BytePages>(output, formFeeds);
}

std::unique_ptr<PageSink> MakePdfPages(const PdfSettings& settings, MailerOutput& output) {
  return std::make_unique<PdfDocumentPages>(settings, output);
}

}  // namespace pt
