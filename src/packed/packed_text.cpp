// The packed-text decoder: onto the screen, or into a new file.
#include <utility>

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

// Gathers the decoded characters. A corrupt text can never grow past the
// limit: once the end marker's last possible place is reached, the marker is
// stored there and decoding ends.
class DecodedOutput {
 public:
  void Put(Byte c) {
    if (finished_) return;
    if (bytes_.size() + 1 == static_cast<size_t>(kDecodedTextLimit)) c = kEndOfFileMark;
    bytes_.push_back(c);
    if (c == kEndOfFileMark) finished_ = true;
  }
  void PutLineEnd() {
    Put(kCr);
    Put(kLf);
  }
  // A run: after a line end n further line ends, else n further copies of
  // the last character. Nothing produced yet leaves nothing to repeat.
  void PutRun(int n) {
    if (bytes_.empty()) return;
    const Byte repeated = bytes_.back();
    for (int i = 0; i < n && !finished_; ++i) {
      if (repeated == kLf) {
        PutLineEnd();
      } else {
        Put(repeated);
      }
    }
  }
  bool finished() const { return finished_; }
  std::vector<Byte> Take() { return std::move(bytes_); }

 private:
  std::vector<Byte> bytes_;
  bool finished_ = false;
};

// Writes the decoded text, the end marker left out, at the cursor.
void EchoDecoded(Program& p, const std::vector<Byte>& decoded) {
  for (size_t i = 0; i + 1 < decoded.size(); ++i) WriteChar(p, decoded[i]);
}

// Writes the decoded text up to and including its end marker into a new
// file; each step is reported, and a failed one ends the work there.
void WriteDecodedFile(Program& p, const Text& filename, const std::vector<Byte>& decoded) {
  Platform& platform = p.platform;
  // A report closes the file.
  RunFiles files;
  RunFilesLent lent(p, files);
  FileHandle& handle = files.BinaryOutputFile;
  // Provisional: the file takes its name only once it is whole.
  Byte code = platform.CreateFile(filename, CreateMode::Provisional, handle);
  // The search found the name free; if it was taken since, it stays untouched.
  if (code == kFileExists) code = kWillNotOverwrite;
  if (code != kOk) handle = kNoFile;
  ReportDiskError(p, code, filename);
  if (code != kOk) return;

  const uint32_t count = static_cast<uint32_t>(decoded.size());
  uint32_t done = 0;
  code = platform.WriteFile(handle, decoded.data(), count, done);
  if (code != kOk || done != count) code = kWriteFault;
  ReportDiskError(p, code, filename);
  if (code != kOk) return;

  code = platform.SetFileTime(handle, PackDosTime(1992, 5, 14, 14, 35, 0));
  ReportDiskError(p, code, filename);
  if (code != kOk) return;

  code = platform.KeepFile(handle);
  if (code == kOk) code = platform.CloseFile(handle);
  handle = kNoFile;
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

std::vector<Byte> DecodePackedText(const PackedText& text) {
  DecodedOutput out;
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
  return out.Take();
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
  const std::vector<Byte> decoded = DecodePackedText(text);
  if (p.EchoPackedText) EchoDecoded(p, decoded);
  if (fileMode) WriteDecodedFile(p, filename, decoded);
}

void ShowFirstBanner(Program& p) { ExpandPackedText(p, Text(), FirstBanner); }

void ShowSecondBanner(Program& p) { ExpandPackedText(p, Text(), SecondBanner); }

}  // namespace pt
