// One converted record written as address file lines.
#include <cstring>

#include "convert/convert.h"

namespace pt {

namespace {

// Value numbers of the two lines of a record, in writing order.
constexpr std::array<int, 12> kFirstLineValues = {17, 15, 18, 6, 5, 4, 3, 2, 1, 8, 7, 9};
constexpr std::array<int, 7> kListSecondLine = {10, 11, 12, 13, 14, 19, 20};
constexpr std::array<int, 8> kDbaseSecondLine = {10, 16, 11, 12, 13, 14, 19, 20};

// Longest record line, without its line end, that is written unsplit.
constexpr uint32_t kLongestOneLine = 253;

// The longest record: two lines of values with their separators and ends,
// and the empty line of the dBase layout.
constexpr size_t kLongestRecord =
    2 + ListRecordValues * (Text::kMaxLength + 1) + 3 * LineEnd.size();

// Gathers a record's bytes and hands them to the file in one piece.
class RecordWriter {
 public:
  explicit RecordWriter(const ListRecord& record) : record_(record) {}

  void Put(std::string_view s) {
    std::memcpy(bytes_.data() + used_, s.data(), s.size());
    used_ += s.size();
  }
  void PutValues(const int* values, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      if (i > 0) bytes_[used_++] = ' ';
      Put(record_[values[i] - 1].view());
    }
  }
  Byte WriteTo(TextWriter& file) const {
    return file.WriteBytes(std::string_view(bytes_.data(), used_));
  }

 private:
  const ListRecord& record_;
  std::array<char, kLongestRecord> bytes_;
  size_t used_ = 0;
};

}  // namespace

Byte WriteListRecord(Program& p, AddressOutput& out, const ListRecord& record,
                     RecordLayout layout) {
  const bool dbase = layout == RecordLayout::Dbase;
  const int* second = dbase ? kDbaseSecondLine.data() : kListSecondLine.data();
  const size_t secondCount = dbase ? kDbaseSecondLine.size() : kListSecondLine.size();
  const uint32_t valueCount = static_cast<uint32_t>(kFirstLineValues.size() + secondCount);

  uint32_t lengths = 0;  // L: the values the layout writes
  for (int v : kFirstLineValues) lengths += static_cast<uint32_t>(record[v - 1].size());
  for (size_t i = 0; i < secondCount; ++i)
    lengths += static_cast<uint32_t>(record[second[i] - 1].size());

  // Two leading characters and one space between two values.
  const bool oneLine = 2 + lengths + (valueCount - 1) <= kLongestOneLine;
  RecordWriter w(record);
  if (oneLine) {
    w.Put("  ");
    w.PutValues(kFirstLineValues.data(), kFirstLineValues.size());
    w.Put(" ");
  } else {
    w.Put("* ");
    w.PutValues(kFirstLineValues.data(), kFirstLineValues.size());
    w.Put(LineEnd);
    w.Put("  ");
  }
  w.PutValues(second, secondCount);
  w.Put(LineEnd);
  if (dbase) w.Put(LineEnd);
  // The line ends, the leading characters and the spaces between values.
  out.BytesInFile += lengths + (valueCount - 1) + 2 + 2 + (oneLine ? 0 : 3) + (dbase ? 2 : 0);
  return w.WriteTo(p.files.TextOutputFile);
}

}  // namespace pt
