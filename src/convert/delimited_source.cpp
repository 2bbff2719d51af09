// The text of a delimited file as UTF-8, whatever encoding it was saved in.
// ICU's converters do UTF-16 and Windows-1252, and replace what is invalid;
// valid UTF-8, the common case, is handed on as read.
#include <unicode/ucnv.h>

#include <cstring>

#include "convert/delimited_file.h"
#include "platform/code_page_437.h"

namespace pt {

struct Utf8Source::Converter {
  UConverter* from = nullptr;
  UConverter* to = nullptr;
  std::vector<UChar> pivot = std::vector<UChar>(1024);
  UChar* pivotSource = nullptr;
  UChar* pivotTarget = nullptr;
  std::string out;
  const char* source = nullptr;  // what of the block is still to convert
  const char* sourceEnd = nullptr;
  bool flushed = false;

  ~Converter() {
    if (from) ucnv_close(from);
    if (to) ucnv_close(to);
  }
};

namespace {

// What the bytes of an unmarked text say of UTF-8, block by block: whether
// any byte lies outside a valid sequence, and whether a valid multi-byte
// sequence was seen. The start of a character cut at a block's end waits
// in carry.
struct Utf8Scan {
  bool invalid = false, multiByte = false;
  std::string carry;

  void Add(std::string_view bytes) {
    if (!carry.empty()) {
      std::string joined = carry;
      joined.append(bytes.substr(0, 4 - carry.size()));
      char32_t cp;
      const int used = DecodeUtf8(joined, cp);
      if (used > 0) {
        multiByte = true;
        bytes.remove_prefix(static_cast<size_t>(used) - carry.size());
      } else if (used < 0 || joined.size() >= 4) {
        invalid = true;
      } else {
        carry = joined;
        return;
      }
      carry.clear();
    }
    size_t at = 0;
    while (at < bytes.size()) {
      if (static_cast<Byte>(bytes[at]) < 0x80) {
        // Runs of ASCII, most of most files, eight bytes a step.
        ++at;
        for (uint64_t eight; at + 8 <= bytes.size(); at += 8) {
          std::memcpy(&eight, bytes.data() + at, 8);
          if ((eight & 0x8080808080808080ull) != 0) break;
        }
        continue;
      }
      char32_t cp;
      const int used = DecodeUtf8(bytes.substr(at), cp);
      if (used < 0) {
        invalid = true;
        ++at;
      } else if (used == 0) {
        carry.assign(bytes.substr(at));
        return;
      } else {
        multiByte = true;
        at += static_cast<size_t>(used);
      }
    }
  }
  // Both known: reading on tells no more.
  bool Decided() const { return invalid && multiByte; }
};

}  // namespace

Utf8Source::Utf8Source() = default;
Utf8Source::~Utf8Source() = default;

Byte Utf8Source::ReadBlock(uint32_t& done) {
  done = 0;
  return platform_->ReadFile(handle_, block_, blockSize_, done);
}

Byte Utf8Source::FindEncoding() {
  uint32_t done = 0;
  if (const Byte code = ReadBlock(done); code != kOk) return code;
  // A short read is not the end: the longest mark takes four bytes.
  for (uint32_t more = done; done < 4 && more > 0 && done < blockSize_; done += more) {
    more = 0;
    if (const Byte code = platform_->ReadFile(handle_, block_ + done, blockSize_ - done, more);
        code != kOk)
      return code;
  }
  const std::string_view first(reinterpret_cast<const char*>(block_), done);
  if (first.substr(0, 3) == "\xEF\xBB\xBF") {
    encoding_ = TextEncoding::Utf8Marked;
    markLength_ = 3;
  } else if (first.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4)) {
    encoding_ = TextEncoding::Utf32Le;
    markLength_ = 4;
  } else if (first.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4)) {
    encoding_ = TextEncoding::Utf32Be;
    markLength_ = 4;
  } else if (first.substr(0, 2) == "\xFF\xFE") {
    encoding_ = TextEncoding::Utf16Le;
    markLength_ = 2;
  } else if (first.substr(0, 2) == "\xFE\xFF") {
    encoding_ = TextEncoding::Utf16Be;
    markLength_ = 2;
  } else {
    encoding_ = TextEncoding::Utf8;
  }
  if (encoding_ != TextEncoding::Utf8 && encoding_ != TextEncoding::Utf8Marked) return kOk;
  Utf8Scan scan;
  scan.Add(first.substr(markLength_));
  // A marked file is UTF-8 in any case: only whether it is valid matters.
  const auto decided = [&] {
    return encoding_ == TextEncoding::Utf8Marked ? scan.invalid : scan.Decided();
  };
  while (!decided() && done > 0) {
    if (const Byte code = ReadBlock(done); code != kOk) return code;
    scan.Add(std::string_view(reinterpret_cast<const char*>(block_), done));
  }
  const bool valid = !scan.invalid && scan.carry.empty();
  // A marked file with invalid sequences stays marked: the converter
  // replaces each of them. An unmarked one with valid multi-byte sequences
  // is UTF-8 whose other bytes ValueMaker reads as Windows-1252.
  if (!valid && encoding_ == TextEncoding::Utf8)
    encoding_ = scan.multiByte ? TextEncoding::Utf8Mixed : TextEncoding::Windows1252;
  rawUtf8_ = valid || encoding_ == TextEncoding::Utf8Mixed;
  return kOk;
}

Byte Utf8Source::Open(Platform& platform, FileHandle handle, Byte* block, uint32_t blockSize) {
  platform_ = &platform;
  handle_ = handle;
  block_ = block;
  blockSize_ = blockSize;
  ended_ = false;
  markLength_ = 0;
  converter_.reset();
  rawUtf8_ = false;
  if (const Byte code = FindEncoding(); code != kOk) return code;
  if (!rawUtf8_) {
    const char* name = encoding_ == TextEncoding::Utf16Le       ? "UTF-16LE"
                       : encoding_ == TextEncoding::Utf16Be     ? "UTF-16BE"
                       : encoding_ == TextEncoding::Utf32Le     ? "UTF-32LE"
                       : encoding_ == TextEncoding::Utf32Be     ? "UTF-32BE"
                       : encoding_ == TextEncoding::Windows1252 ? "windows-1252"
                                                                : "UTF-8";
    converter_ = std::make_unique<Converter>();
    UErrorCode error = U_ZERO_ERROR;
    converter_->from = ucnv_open(name, &error);
    converter_->to = ucnv_open("UTF-8", &error);
    if (U_FAILURE(error)) return kNotEnoughMemory;
    converter_->pivotSource = converter_->pivotTarget = converter_->pivot.data();
    converter_->out.resize(3 * size_t{blockSize} + 64);
  }
  return platform_->SeekFile(handle_, markLength_);
}

Byte Utf8Source::Next(std::string_view& piece) {
  piece = {};
  if (!converter_) {
    if (ended_) return kOk;
    uint32_t done = 0;
    if (const Byte code = ReadBlock(done); code != kOk) return code;
    if (done == 0) ended_ = true;
    piece = std::string_view(reinterpret_cast<const char*>(block_), done);
    return kOk;
  }
  Converter& c = *converter_;
  while (piece.empty() && !c.flushed) {
    if (c.source == c.sourceEnd && !ended_) {
      uint32_t done = 0;
      if (const Byte code = ReadBlock(done); code != kOk) return code;
      if (done == 0) ended_ = true;
      c.source = reinterpret_cast<const char*>(block_);
      c.sourceEnd = c.source + done;
    }
    char* target = c.out.data();
    UErrorCode error = U_ZERO_ERROR;
    ucnv_convertEx(c.to, c.from, &target, c.out.data() + c.out.size(), &c.source, c.sourceEnd,
                   c.pivot.data(), &c.pivotSource, &c.pivotTarget, c.pivot.data() + c.pivot.size(),
                   false, ended_, &error);
    // A full target: the rest comes with the next call.
    const bool full = error == U_BUFFER_OVERFLOW_ERROR;
    if (U_FAILURE(error) && !full) return kReadFault;
    if (ended_ && !full) c.flushed = true;
    piece = std::string_view(c.out.data(), static_cast<size_t>(target - c.out.data()));
  }
  return kOk;
}

}  // namespace pt
