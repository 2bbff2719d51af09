// The packed-text decoder: onto the screen, or into a new file.
#include "packed/packed.h"

namespace pt {
namespace {

// The character a code 28 value stands for.
Byte ControlValueChar(Byte v) {
  if (v <= 5) return static_cast<Byte>(59 + v);
  if (v <= 11) return static_cast<Byte>(91 + v - 6);
  if (v <= 15) return static_cast<Byte>(123 + v - 12);
  if (v == 16) return 12;
  if (v == 17) return 15;
  if (v == 18) return 18;
  if (v == 19) return kEndOfFileMark;
  return v;  // 20-31, 26 being the end marker too
}

// Stores decoded characters from TextBuffer position 1 on. A corrupt text
// can never write past the buffer: once the end marker's last possible
// position is reached, the marker is stored there and decoding ends.
class DecodedOutput {
 public:
  explicit DecodedOutput(Program& p) : buffer_(p.TextBuffer) {}

  void Put(Byte c) {
    if (finished_) return;
    if (position_ == BufferLimit) c = kEndOfFileMark;
    buffer_[position_] = c;
    last_ = c;
    if (c == kEndOfFileMark) {
      finished_ = true;
      return;
    }
    ++position_;
  }
  void PutLineEnd() {
    Put(kCr);
    Put(kLf);
  }
  // A run: after a line end n further line ends, else n further copies of
  // the last character. Nothing produced yet leaves nothing to repeat.
  void PutRun(int n) {
    if (position_ == 1 && !finished_) return;
    const Byte repeated = last_;
    for (int i = 0; i < n && !finished_; ++i) {
      if (repeated == kLf) {
        PutLineEnd();
      } else {
        Put(repeated);
      }
    }
  }
  bool finished() const { return finished_; }
  int position() const { return position_; }

 private:
  TextBufferArray& buffer_;
  int position_ = 1;
  Byte last_ = 0;
  bool finished_ = false;
};

// Writes the decoded text, the end marker left out, at the cursor.
void EchoDecoded(Program& p, int endPosition) {
  for (int i = 1; i < endPosition; ++i) WriteChar(p, p.TextBuffer[i]);
}

// Writes the decoded text up to and including its end marker into a new
// file; each step is reported, and a failed one ends the work there.
void WriteDecodedFile(Program& p, const Text& filename, int endPosition) {
  Platform& platform = p.platform;
  FileHandle handle = kNoFile;
  Byte code = platform.CreateFile(filename, CreateMode::Exclusive, handle);
  // The search found the name free; if it was taken since, it stays untouched.
  if (code == kFileExists) code = kWillNotOverwrite;
  if (code == kOk) p.files.BinaryOutputFile = handle;
  ReportDiskError(p, code, filename);
  if (code != kOk) return;

  const uint32_t count = static_cast<uint32_t>(endPosition);
  uint32_t done = 0;
  code = platform.WriteFile(handle, &p.TextBuffer[1], count, done);
  if (code != kOk || done != count) code = kWriteFault;
  ReportDiskError(p, code, filename);
  if (code != kOk) return;

  code = platform.SetFileTime(handle, PackDosTime(1992, 5, 14, 14, 35, 0));
  ReportDiskError(p, code, filename);
  if (code != kOk) return;

  code = platform.CloseFile(handle);
  p.files.BinaryOutputFile = kNoFile;
  ReportDiskError(p, code, filename);
}

}  // namespace

Byte ReadBits(const PackedText& text, uint32_t& bitCursor, int count) {
  Byte result = 0;
  for (int i = 0; i < count; ++i) {
    const uint32_t byteIndex = bitCursor / 8;
    int bit = 0;
    // Bits past the end read as 0; the decoder stops there anyway.
    if (byteIndex < text.size) bit = (text.bytes[byteIndex] >> (7 - bitCursor % 8)) & 1;
    result = static_cast<Byte>((result << 1) | bit);
    ++bitCursor;
  }
  return result;
}

int DecodePackedText(Program& p, const PackedText& text) {
  DecodedOutput out(p);
  uint32_t bitCursor = 0;
  const uint64_t bitsInText = static_cast<uint64_t>(text.size) * 8;
  while (!out.finished()) {
    const Byte code = ReadBits(text, bitCursor, 5);
    Byte operand = 0;
    if (code >= 26 && code <= 28) operand = ReadBits(text, bitCursor, 5);
    if (code == 31) operand = ReadBits(text, bitCursor, 8);
    // A text that runs out before its end marker gets one where it ran out.
    if (bitCursor > bitsInText) {
      out.Put(kEndOfFileMark);
      break;
    }
    if (code <= 25) {
      out.Put(static_cast<Byte>('a' + code));
    } else if (code == 26) {
      out.Put(static_cast<Byte>(65 + operand));
    } else if (code == 27) {
      out.Put(static_cast<Byte>(33 + operand));
    } else if (code == 28) {
      out.Put(ControlValueChar(operand));
    } else if (code == 29) {
      out.Put(' ');
    } else if (code == 30) {
      out.PutLineEnd();
    } else {
      out.PutRun(operand);
    }
  }
  return out.position();
}

void ExpandPackedText(Program& p, const Text& filename, const PackedText& text) {
  const bool fileMode = !p.InteractiveMode;
  if (fileMode) {
    DirSearch search;
    DirEntryInfo found;
    Byte code = p.platform.FindFirst(filename, kAttrAll, search, found);
    if (code == kOk) code = kWillNotOverwrite;  // never overwrite
    ReportDiskError(p, code, filename);
    if (code != kNoMoreFiles) return;
  }
  const int endPosition = DecodePackedText(p, text);
  if (p.EchoPackedText) EchoDecoded(p, endPosition);
  if (fileMode) WriteDecodedFile(p, filename, endPosition);
}

void ShowFirstBanner(Program& p) { ExpandPackedText(p, Text(), FirstBanner); }

void ShowSecondBanner(Program& p) { ExpandPackedText(p, Text(), SecondBanner); }

}  // namespace pt
