// Menu key D: a dBase III data file in the "$M$" field order into numbered
// address files.
#include <algorithm>
#include <cstring>
#include <vector>

#include "convert/conversion_steps.h"
#include "convert/dbase_header.h"
#include "platform/ascii.h"

namespace pt {

namespace {

// The list value each dBase field fills; 0: read over.
constexpr std::array<int, kDbaseFieldCount> kDbaseFieldMap = {
    2, 3, 4, 5, 6, 14, 17, 18, 1, 7, 8, 9, 10, 11, 12, 13, 15, 0, 19, 20, 16};
constexpr int kDateField = 6;
constexpr uint32_t kEstimatePerRecord = 58;  // hundredths of a second
static_assert(kDbaseHeaderReadSize <= kDbaseWorkBufferSize,
              "the header is read into the work area");

// Whether bytes hold one below 32 or 127, eight bytes a step: a record is
// looked at once, and only one that holds such a byte field by field.
bool HoldsControl(const Byte* bytes, size_t count) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHigh = kOnes * 0x80;
  size_t at = 0;
  for (; at + 8 <= count; at += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + at, 8);
    const uint64_t below = (word - kOnes * ' ') & ~word & kHigh;
    const uint64_t del = word ^ (kOnes * kDel);
    const uint64_t isDel = (del - kOnes) & ~del & kHigh;
    if ((below | isDel) != 0) return true;
  }
  for (; at < count; ++at)
    if (bytes[at] < ' ' || bytes[at] == kDel) return true;
  return false;
}

class DbaseConversion {
 public:
  explicit DbaseConversion(Program& p) : p_(p), work_(kDbaseWorkBufferSize) {}

  Outcome Run() {
    return RunPass(p_, out_, [this] { return RunSteps(); });
  }

  // The row of values cut, for the menu; empty when none were.
  const Text& MenuRow() const { return menuRow_; }

 private:
  Outcome RunSteps() {
    if (!ChooseInputFile(p_, ".DBF", inputName_)) return Outcome::StartOver;
    DirEntryInfo entry;
    if (!FindInputFile(p_, inputName_, entry)) return Outcome::StartOver;
    if (!BeginAddressOutput(p_, out_, false)) return Outcome::StartOver;
    // Only read: a read-only file converts like any other and stays as it is.
    if (!Succeeded(p_, p_.platform.OpenFile(inputName_, OpenMode::Read, out_.files.BinaryInputFile),
                   inputName_))
      return Outcome::StartOver;
    if (!OpenNextAddressFile(p_, out_)) return Outcome::StartOver;
    BudgetCharge slots(p_.Memory, kRecordSlotsSize);
    if (!slots) {
      ReportDiskError(p_, kNotEnoughMemory, inputName_);
      return Outcome::StartOver;
    }
    if (!ReadHeader()) return Outcome::StartOver;
    if (ShowConversionEstimate(p_, uint32_t{header_.recordCount} * kEstimatePerRecord, true) ==
        'Q') {
      CloseConversionFiles(p_, inputName_, out_);
      return Outcome::StartOver;
    }
    BlankRow(p_);
    Write(p_, PleaseWaitText);
    if (!ConvertRecords()) return Outcome::StartOver;
    if (!CloseConversionFiles(p_, inputName_, out_)) return Outcome::StartOver;
    NoteConversionEnd(p_, out_);
    menuRow_ = ShowValuesCut(p_, out_);
    if (!IsScripted(p_)) ShowLastFile();
    return Outcome::Done;
  }

  FileHandle input() const { return out_.files.BinaryInputFile; }

  bool ReadHeader() {
    std::fill_n(work_.begin(), kDbaseHeaderReadSize, Byte{0});
    uint32_t done = 0;
    // A header that cannot be read, a failed read included, is a read fault
    // of this file.
    const Byte code = p_.platform.ReadFile(input(), work_.data(), kDbaseHeaderReadSize, done);
    const bool read = code == kOk && ReadDbaseHeader(work_.data(), done, header_);
    return Succeeded(p_, read ? kOk : kReadFault, inputName_);
  }

  bool ConvertRecords() {
    uint32_t position = uint32_t{header_.headerLength} + 1;
    uint32_t size = 0;
    if (!Succeeded(p_, p_.platform.SeekFile(input(), position), inputName_)) return false;
    if (!Succeeded(p_, p_.platform.FileSize(input(), size), inputName_)) return false;
    const uint32_t block = kDbaseWorkBufferSize / header_.recordLength * header_.recordLength;
    PlaceFields();
    while (position < size) {
      if (UserInterrupted(p_)) {
        CloseConversionFiles(p_, inputName_, out_);
        return false;
      }
      uint32_t done = 0;
      if (!Succeeded(p_, p_.platform.ReadFile(input(), work_.data(), block, done), inputName_))
        return false;
      if (done == 0) break;  // the file became shorter: nothing more to read
      position += done;
      if (!ConvertBlock(done)) return false;
    }
    return true;
  }

  bool ConvertBlock(uint32_t bytesRead) {
    const uint32_t fieldBytes = header_.recordLength - header_.skipLength;
    for (uint32_t at = 0; at < bytesRead; at += header_.recordLength) {
      const Byte* fields = work_.data() + at;
      const uint32_t left = bytesRead - at;
      if (left < fieldBytes) {
        // A cut last record: what is missing counts as spaces; the end mark
        // alone is no record.
        if (std::all_of(fields, fields + left, [](Byte b) { return b == kEndOfFileMark; }))
          return true;
        std::memcpy(lastRecord_.data(), fields, left);
        std::fill(lastRecord_.begin() + left, lastRecord_.begin() + fieldBytes, Byte{' '});
        fields = lastRecord_.data();
      }
      TakeFields(fields);
      if (const Byte code = line_.Write(p_, out_); code != kOk) {
        ReportDiskError(p_, code, out_.FileName());
        return false;
      }
      if (out_.BytesInFile > FileSizeLimit && !SwitchAddressFile(p_, out_)) return false;
    }
    return true;
  }

  // Where each value of the line comes from, in the order the line takes
  // them: worked out once from the header.
  void PlaceFields() {
    std::array<uint32_t, kDbaseFieldCount> offsets{};
    for (int f = 1; f < kDbaseFieldCount; ++f)
      offsets[f] = offsets[f - 1] + header_.fieldLengths[f - 1];
    const std::span<const uint8_t> order = line_.Order();
    for (size_t i = 0; i < order.size(); ++i) {
      const int f =
          static_cast<int>(std::find(kDbaseFieldMap.begin(), kDbaseFieldMap.end(), order[i] + 1) -
                           kDbaseFieldMap.begin());
      places_[i] = {offsets[f], header_.fieldLengths[f], f + 1 == kDateField};
    }
  }

  // A field's NUL bytes are padding and go; every other control byte is a
  // space, as in a CSV cell: a byte 26 would end the address file for its
  // readers, a CR or LF split the record line. Most records hold none and
  // their fields are taken where they stand.
  std::string_view WithoutControls(std::string_view raw) {
    const auto isControl = [](char ch) {
      const Byte c = static_cast<Byte>(ch);
      return c < ' ' || c == kDel;
    };
    size_t length = 0;
    for (const char ch : raw) {
      if (ch == '\0') continue;
      cleanField_[length++] = isControl(ch) ? ' ' : ch;
    }
    return std::string_view(cleanField_.data(), length);
  }

  // Each value is encoded from the record straight into its place.
  void TakeFields(const Byte* fields) {
    line_.Clear();
    const bool controls = HoldsControl(fields, header_.recordLength - uint32_t{header_.skipLength});
    for (const FieldPlace& place : places_) {
      std::string_view raw(reinterpret_cast<const char*>(fields) + place.offset, place.length);
      if (controls) raw = WithoutControls(raw);
      Byte* to = line_.Next();
      // A converted date is its stored word already.
      size_t length = place.date ? ConvertDbaseDateInto(raw, to) : 0;
      if (length == 0) length = EncodeValueInto(raw, to);
      line_.Took(length);
    }
  }

  void ShowLastFile() {
    BlankRow(p_);
    Write(p_, "Edit out any ");
    Write(p_, "\"garbage\"");
    Write(p_, " at end of file");
    WriteLineEnd(p_);
    Write(p_, out_.FileName());
    WriteLineEnd(p_);
    Write(p_, "before using S menu option");
    WriteLineEnd(p_);
    Write(p_, PressAnyKeyText);
    WaitAnyKey(p_);
  }

  Program& p_;
  Text menuRow_;
  std::vector<Byte> work_;  // the header, then blocks of whole records
  Text inputName_;
  AddressOutput out_;
  RunFilesLent lent_{p_, out_.files};
  DbaseHeader header_;
  struct FieldPlace {
    uint32_t offset;  // from the record's first field
    uint32_t length;
    bool date;
  };
  std::array<FieldPlace, kListRecordValues> places_{};
  OneLineRecord line_{RecordLayout::Dbase};
  std::array<Byte, kDbaseFieldCount * 255> lastRecord_{};
  std::array<char, 255> cleanField_{};  // a field's length is one byte
};

}  // namespace

Text ConvertDbaseFile(Program& p) {
  Text menuRow;
  RunFromIntroduction(p, DbaseIntroScreen, [&p, &menuRow] {
    DbaseConversion conversion(p);
    const bool done = conversion.Run() == Outcome::Done;
    menuRow = done ? conversion.MenuRow() : Text();
    return done;
  });
  return menuRow;
}

}  // namespace pt
