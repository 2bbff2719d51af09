// One converted record written as address file lines.
#include "convert/convert.h"

namespace pt {

namespace {

// Value numbers of the two lines of a record, in writing order.
constexpr std::array<int, 12> kFirstLineValues = {17, 15, 18, 6, 5, 4, 3, 2, 1, 8, 7, 9};
constexpr std::array<int, 7> kListSecondLine = {10, 11, 12, 13, 14, 19, 20};
constexpr std::array<int, 8> kDbaseSecondLine = {10, 16, 11, 12, 13, 14, 19, 20};

// Longest record line, without its line end, that is written unsplit.
constexpr uint32_t kLongestOneLine = 253;

class RecordWriter {
 public:
  RecordWriter(TextWriter& file, const ListRecord& record) : file_(file), record_(record) {}

  void Put(std::string_view s) { Keep(file_.Write(Text(s))); }
  void PutValues(const int* values, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      if (i > 0) Put(" ");
      Keep(file_.Write(record_[values[i] - 1]));
    }
  }
  Byte code() const { return code_; }

 private:
  void Keep(Byte code) {
    if (code_ == kOk) code_ = code;
  }
  TextWriter& file_;
  const ListRecord& record_;
  Byte code_ = kOk;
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
  RecordWriter w(p.files.TextOutputFile, record);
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
  return w.code();
}

}  // namespace pt
