// One converted record written as address file lines.
#include <algorithm>
#include <cstring>

#include "convert/convert.h"

namespace pt {

namespace {

constexpr int kMostValuesOnALine = static_cast<int>(kFirstLineValues.size());

// Both lines' values as indexes, in writing order: the form of a record
// that fits on one line writes them one after the other.
template <size_t N>
constexpr std::array<uint8_t, kFirstLineValues.size() + N> OneLineOrder(
    const std::array<int, N>& second) {
  std::array<uint8_t, kFirstLineValues.size() + N> order{};
  size_t i = 0;
  for (const int v : kFirstLineValues) order[i++] = static_cast<uint8_t>(v - 1);
  for (const int v : second) order[i++] = static_cast<uint8_t>(v - 1);
  return order;
}
constexpr auto kListOneLine = OneLineOrder(kListSecondLine);
constexpr auto kDbaseOneLine = OneLineOrder(kDbaseSecondLine);

// The longest record: two lines of values with their separators and ends,
// and the empty line of the dBase layout.
constexpr size_t kLongestRecord =
    2 + kListRecordValues * (Text::kMaxLength + 1) + 3 * kLineEnd.size();

// The shortest each of fields 1 to 12 may be cut to without changing what
// the address block prints or the sort key: a field's characters past the
// end of its address line are not printed, but a field keeps at least one
// character, so that the fields after it keep their numbers.
std::array<int, kMostValuesOnALine> LeastLengths(const ListRecordValues& record) {
  std::array<int, kMostValuesOnALine> least;
  least.fill(1);
  for (const auto& fields : kAddressLineFields) {
    int used = 0;
    for (int field : fields) {
      if (field == 0) break;
      const std::string_view word = record[kFirstLineValues[field - 1] - 1];
      const int size = static_cast<int>(word.size());
      const FieldShown s = ShownOf(word, field);
      const int printed = std::min(s.characters, std::max(0, FieldWidth - used));
      used = std::min(FieldWidth, used + s.length);
      int& l = least[field - 1];
      l = std::max(l, printed);
      if (field == kPostalCodeField) l = std::max(l, std::min(size, kPostalKeyLength));
      if (field == kStateCodeField) l = std::max(l, std::min(size, kStateKeyLength));
      l = std::min(l, size);
    }
  }
  return least;
}

// The values of one line as they will be written, cut where the line would
// not fit a line of the editor.
class RecordLine {
 public:
  RecordLine(const ListRecordValues& record, const int* values, size_t count)
      : record_(record), values_(values), count_(count) {
    for (size_t i = 0; i < count_; ++i)
      lengths_[i] = static_cast<int>(record_[values_[i] - 1].size());
  }

  // The two leading characters, the values and one space between two.
  int Length() const {
    int length = 2 + static_cast<int>(count_) - 1;
    for (size_t i = 0; i < count_; ++i) length += lengths_[i];
    return length;
  }

  // Cuts values from the last of first..last backwards, none below its
  // least length, until the line fits; returns how many were cut.
  int CutToFit(size_t first, size_t last, const int* least) {
    int cut = 0;
    for (size_t i = last + 1; i-- > first && Length() > kLongestAddressFileLine;) {
      const int by = std::min(Length() - kLongestAddressFileLine, lengths_[i] - least[i]);
      if (by <= 0) continue;
      lengths_[i] -= by;
      ++cut;
    }
    return cut;
  }

  std::string_view Value(size_t i) const {
    return record_[values_[i] - 1].substr(0, static_cast<size_t>(lengths_[i]));
  }
  size_t Count() const { return count_; }

 private:
  const ListRecordValues& record_;
  const int* values_;
  size_t count_;
  std::array<int, kMostValuesOnALine> lengths_{};
};

// Gathers a record's bytes and hands them to the file in one piece.
class RecordWriter {
 public:
  void Put(std::string_view s) {
    std::memcpy(bytes_.data() + used_, s.data(), s.size());
    used_ += s.size();
  }
  // A value, with kValueRoom bytes to read from its start: most values are
  // a few characters, moved in one piece of fixed size without a call.
  void PutValue(std::string_view v) {
    char* to = bytes_.data() + used_;
    if (v.size() <= kValueRoom)
      std::memcpy(to, v.data(), kValueRoom);
    else
      std::memcpy(to, v.data(), v.size());
    used_ += v.size();
  }
  void PutSpace() { bytes_[used_++] = ' '; }
  void TakeBackSpace() { --used_; }
  void PutValues(const RecordLine& line) {
    for (size_t i = 0; i < line.Count(); ++i) {
      if (i > 0) PutSpace();
      PutValue(line.Value(i));
    }
  }
  uint32_t Size() const { return static_cast<uint32_t>(used_); }
  std::string_view Bytes() const { return std::string_view(bytes_.data(), used_); }

 private:
  // A short value's fixed-size move may reach past the record's end.
  std::array<char, kLongestRecord + kValueRoom> bytes_;
  size_t used_ = 0;
};

// Values 1 to 20 of a record, whichever way they are held.
std::string_view ValueOf(const ListRecordValues& record, size_t i) { return record[i]; }
std::string_view ValueOf(const ListRecord& record, size_t i) { return record[i].view(); }
const ListRecordValues& ViewsOf(const ListRecordValues& record, ListRecordValues&) {
  return record;
}
const ListRecordValues& ViewsOf(const ListRecord& record, ListRecordValues& views) {
  for (size_t i = 0; i < views.size(); ++i) views[i] = record[i].view();
  return views;
}

// The two lines of a record that does not fit on one, without their last
// line end.
void PutSplitRecord(RecordWriter& w, AddressOutput& out, const ListRecordValues& record, bool dbase,
                    Byte marker) {
  const int* second = dbase ? kDbaseSecondLine.data() : kListSecondLine.data();
  const size_t secondCount = dbase ? kDbaseSecondLine.size() : kListSecondLine.size();
  RecordLine first(record, kFirstLineValues.data(), kFirstLineValues.size());
  RecordLine rest(record, second, secondCount);
  // Only a line that would be too long is cut: first what the address
  // block does not print of fields 4 to 12, then the carried values.
  const std::array<int, kMostValuesOnALine> least = LeastLengths(record);
  const std::array<int, kMostValuesOnALine> ones = [] {
    std::array<int, kMostValuesOnALine> a;
    a.fill(1);
    return a;
  }();
  out.valuesCut += static_cast<uint32_t>(first.CutToFit(kPostalCodeField - 1, 11, least.data()));
  out.valuesCut += static_cast<uint32_t>(first.CutToFit(0, kPostalCodeField - 2, ones.data()));
  out.valuesCut += static_cast<uint32_t>(rest.CutToFit(0, secondCount - 1, ones.data()));
  const char firstColumn[2] = {marker ? static_cast<char>(marker) : '*', ' '};
  w.Put(std::string_view(firstColumn, 2));
  w.PutValues(first);
  w.Put(kLineEnd);
  w.Put("  ");
  w.PutValues(rest);
}

template <class Record>
Byte WriteRecord(Program& p, AddressOutput& out, const Record& record, RecordLayout layout,
                 Byte marker = 0) {
  const bool dbase = layout == RecordLayout::Dbase;
  const uint8_t* order = dbase ? kDbaseOneLine.data() : kListOneLine.data();
  const size_t count = dbase ? kDbaseOneLine.size() : kListOneLine.size();

  // The form is chosen from the values as they stand.
  size_t oneLineLength = 2 + count - 1;
  for (size_t i = 0; i < count; ++i) oneLineLength += ValueOf(record, order[i]).size();
  RecordWriter w;
  if (oneLineLength <= kLongestAddressFileLine) {
    const char firstColumn[2] = {marker ? static_cast<char>(marker) : ' ', ' '};
    w.Put(std::string_view(firstColumn, 2));
    for (size_t i = 0; i < count; ++i) {
      w.PutValue(ValueOf(record, order[i]));
      w.PutSpace();
    }
    w.TakeBackSpace();
  } else {
    ListRecordValues views;
    PutSplitRecord(w, out, ViewsOf(record, views), dbase, marker);
  }
  w.Put(kLineEnd);
  if (dbase) w.Put(kLineEnd);
  out.BytesInFile += w.Size();
  return out.PutRecord(w.Bytes());
}

}  // namespace

Byte WriteListRecord(Program& p, AddressOutput& out, const ListRecordValues& values,
                     RecordLayout layout) {
  return WriteRecord(p, out, values, layout);
}

Byte WriteListRecord(Program& p, AddressOutput& out, const ListRecord& record, RecordLayout layout,
                     Byte marker) {
  return WriteRecord(p, out, record, layout, marker);
}

OneLineRecord::OneLineRecord(RecordLayout layout) : layout_(layout) {
  bytes_[0] = ' ';
  bytes_[1] = ' ';
}

std::span<const uint8_t> OneLineRecord::Order() const {
  if (layout_ == RecordLayout::Dbase) return kDbaseOneLine;
  return kListOneLine;
}

Byte OneLineRecord::Write(Program& p, AddressOutput& out) {
  const size_t lineLength = used_ - 1;  // without the space after the last value
  if (lineLength > kLongestAddressFileLine) {
    ListRecordValues values;
    const std::span<const uint8_t> order = Order();
    for (size_t i = 0; i < taken_; ++i) {
      const size_t end = i + 1 < taken_ ? starts_[i + 1] - 1u : lineLength;
      values[order[i]] = std::string_view(reinterpret_cast<const char*>(bytes_.data()) + starts_[i],
                                          end - starts_[i]);
    }
    return WriteListRecord(p, out, values, layout_);
  }
  size_t length = lineLength;
  for (int ends = layout_ == RecordLayout::Dbase ? 2 : 1; ends > 0; --ends) {
    std::memcpy(bytes_.data() + length, kLineEnd.data(), kLineEnd.size());
    length += kLineEnd.size();
  }
  out.BytesInFile += static_cast<uint32_t>(length);
  return out.PutRecord(std::string_view(reinterpret_cast<const char*>(bytes_.data()), length));
}

}  // namespace pt
