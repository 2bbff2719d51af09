#pragma once
// Text files read and written line by line through a buffer. A line ends at
// CR LF, at a lone LF or at a lone CR; the byte 26 ends the file; a reader
// keeps at most 255 characters of a line and skips the rest; written lines
// end with CR LF.
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/ascii.h"
#include "platform/platform.h"

namespace pt {

// The buffer of a text file. No byte of it is read before it is written (a
// reader looks only at what it filled, a writer writes only what it put),
// so it is not zero-filled when made.
class FileBuffer {
 public:
  void Make(uint32_t size) {
    bytes_ = std::make_unique_for_overwrite<Byte[]>(size);
    size_ = size;
  }
  void Free() {
    bytes_.reset();
    size_ = 0;
  }
  Byte* data() { return bytes_.get(); }
  const Byte* data() const { return bytes_.get(); }
  uint32_t size() const { return size_; }
  Byte operator[](uint32_t i) const { return bytes_[i]; }

 private:
  std::unique_ptr<Byte[]> bytes_;
  uint32_t size_ = 0;
};

class TextReader {
 public:
  bool IsOpen() const { return handle_ != kNoFile; }
  // Opens an existing file for reading with a buffer of bufferSize bytes.
  Byte Open(Platform& platform, const Text& name, uint32_t bufferSize);
  // True when no further line can be read.
  bool AtEnd() {
    // A byte of the next line already in the buffer answers at once.
    if (pos_ < filled_ && buffer_[pos_] != kEndOfFileMark) return false;
    return AtEndOfBuffer();
  }
  // Reads the next line into line (without its line end): a result code.
  [[gnu::always_inline]] Byte ReadLine(Text& line) {
    // Most lines lie in the buffer whole, with their line end and the byte
    // after it: taken in one go.
    const Byte* run = buffer_.data() + pos_;
    const Byte* end = buffer_.data() + filled_;
    const Byte* stop = FindLineEnd(run, end);
    if (end - stop < 2 || *stop == kEndOfFileMark) return ReadLineAcrossBuffer(line);
    line = std::string_view(reinterpret_cast<const char*>(run), static_cast<size_t>(stop - run));
    pos_ += static_cast<uint32_t>(stop - run) + (stop[0] == kCr && stop[1] == kLf ? 2 : 1);
    return kOk;
  }
  // The same with every character of the line, however long.
  Byte ReadWholeLine(std::string& line);
  // Where the next line begins, counted in bytes from the start of the file.
  uint32_t Position() const { return bufferStart_ + pos_; }
  // Goes to a position taken by Position(); a place still in the buffer is
  // reached without reading the file again.
  Byte Seek(uint32_t position);
  Byte Close();

 private:
  bool Fill();  // false at the end of the file or on an error
  bool PeekByte(Byte& c);
  // Every byte that ends a line is at most 26: one test for most.
  static bool EndsLine(Byte c) {
    return c <= kEndOfFileMark && (c == kCr || c == kLf || c == kEndOfFileMark);
  }
  // The first byte from `from` on that ends a line, or end. Eight bytes a
  // step: a word with no byte below 27 holds no line end.
  static const Byte* FindLineEnd(const Byte* from, const Byte* end) {
    // Most lines of a real list are empty: their end is the first byte.
    if (from < end && EndsLine(*from)) return from;
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    while (end - from >= 8) {
      uint64_t word;
      std::memcpy(&word, from, 8);
      const uint64_t below = (word - kOnes * (kEndOfFileMark + 1)) & ~word & (kOnes * 0x80);
      if (below == 0) {
        from += 8;
        continue;
      }
      if constexpr (std::endian::native != std::endian::little) {
        for (int i = 0; i < 8; ++i)
          if (EndsLine(from[i])) return from + i;
        from += 8;
        continue;
      }
      // The lowest mark is that of the first byte below 27 (a borrow only
      // runs upwards): a short line's end is found in one step.
      const Byte* low = from + std::countr_zero(below) / 8;
      if (EndsLine(*low)) return low;
      from = low + 1;  // a tab or another control byte within the line
    }
    while (from < end && !EndsLine(*from)) ++from;
    return from;
  }
  bool AtEndOfBuffer();
  Byte ReadLineAcrossBuffer(Text& line);
  void EndAtMark();  // at the byte 26 in the buffer
  template <typename Line>
  Byte ReadLineInto(Line& line);

  Platform* platform_ = nullptr;
  FileHandle handle_ = kNoFile;
  FileBuffer buffer_;
  uint32_t pos_ = 0, filled_ = 0;
  uint32_t bufferStart_ = 0;  // file position of buffer_[0]
  bool endOfData_ = false;    // byte 26 seen, or the file is exhausted
  Byte error_ = kOk;
};

class TextWriter {
 public:
  bool IsOpen() const { return handle_ != kNoFile; }
  // Creates the file; mode decides what an existing one does.
  Byte Create(Platform& platform, const Text& name, CreateMode mode, uint32_t bufferSize);
  // Writes line and CR LF.
  Byte WriteLine(const Text& line);
  Byte Write(const Text& text);
  // Any number of bytes, as they are: a whole record in one call.
  Byte WriteBytes(std::string_view bytes);
  Byte Flush();
  // Flushes and closes: a failed flush at close is 101.
  Byte Close();

  // A file of records: each whole record is marked once it is put. A write
  // that fails cuts the file back to the last record it holds whole, and
  // its close removes a file left without one.
  void MarkWholeRecord() { marks_.push_back(stored_ + used_); }
  // After a failed write: the whole records the file keeps (0: it is, or
  // its close will be, removed).
  bool CutBack() const { return cutBack_; }
  uint32_t WholeRecords() const { return wholeRecords_; }
  const Text& Name() const { return name_; }
  // True once after a cut back, for the report that tells of it.
  bool TakeCutBackToTell() {
    const bool tell = cutBack_ && !told_;
    told_ = true;
    return tell;
  }

 private:
  Byte Put(const Byte* bytes, uint32_t count);
  // The marks the file now holds whole; after a failure, the rest dropped.
  void CountStoredMarks();
  void CutBackToWholeRecords();

  Platform* platform_ = nullptr;
  FileHandle handle_ = kNoFile;
  Text name_;
  FileBuffer buffer_;
  uint32_t used_ = 0;
  uint32_t stored_ = 0;          // bytes the file holds
  std::vector<uint32_t> marks_;  // ends of records put but not yet stored
  uint32_t wholeEnd_ = 0;        // the end of the last record stored whole
  uint32_t wholeRecords_ = 0;
  bool cutBack_ = false;
  bool told_ = false;
};

}  // namespace pt
