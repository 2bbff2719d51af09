// One converted record written as address file lines.
#include <algorithm>
#include <cstring>

#include "convert/convert.h"

namespace pt {

namespace {

// Value numbers of the two lines of a record, in writing order: the first
// line holds fields 1 to 12.
constexpr std::array<int, 12> kFirstLineValues = {17, 15, 18, 6, 5, 4, 3, 2, 1, 8, 7, 9};
constexpr std::array<int, 7> kListSecondLine = {10, 11, 12, 13, 14, 19, 20};
constexpr std::array<int, 8> kDbaseSecondLine = {10, 16, 11, 12, 13, 14, 19, 20};
constexpr int kMostValuesOnALine = 12;

// The fields of the five address lines, in the order each line takes them.
constexpr int kAddressLineFields[][3] = {{9, 0, 0}, {12, 11, 10}, {8, 0, 0}, {7, 0, 0}, {6, 5, 4}};
// The sort key: the first characters of the postal code and the state code.
constexpr int kPostalCodeField = 4, kPostalKeyLength = 5;
constexpr int kStateCodeField = 5, kStateKeyLength = 2;

// The longest record: two lines of values with their separators and ends,
// and the empty line of the dBase layout.
constexpr size_t kLongestRecord =
    2 + kListRecordValues * (Text::kMaxLength + 1) + 3 * kLineEnd.size();

// How much of a stored word the field reader shows: its characters, and the
// length of what it gives with its trailing spaces.
struct Shown {
  int characters = 0;
  int length = 0;
};

Shown ShownOf(const Text& word, int field) {
  if (word.empty() || word[0] == EmptyFieldMark) return {};
  Shown s;
  s.characters = std::min(word.size(), FieldWidth);
  if (field == kAttentionField && word.size() == 1 && (word[0] == '!' || word[0] == '#'))
    return {1, FieldWidth};  // expanded; alone on its line
  s.length = s.characters;
  if (s.length < FieldWidth) ++s.length;
  if (field == kPlaceNameField && s.length < FieldWidth) ++s.length;
  return s;
}

// The shortest each of fields 1 to 12 may be cut to without changing what
// the address block prints or the sort key: a field's characters past the
// end of its address line are not printed, but a field keeps at least one
// character, so that the fields after it keep their numbers.
std::array<int, kMostValuesOnALine> LeastLengths(const ListRecord& record) {
  std::array<int, kMostValuesOnALine> least;
  least.fill(1);
  for (const auto& fields : kAddressLineFields) {
    int used = 0;
    for (int field : fields) {
      if (field == 0) break;
      const Text& word = record[kFirstLineValues[field - 1] - 1];
      const Shown s = ShownOf(word, field);
      const int printed = std::min(s.characters, std::max(0, FieldWidth - used));
      used = std::min(FieldWidth, used + s.length);
      int& l = least[field - 1];
      l = std::max(l, printed);
      if (field == kPostalCodeField) l = std::max(l, std::min(word.size(), kPostalKeyLength));
      if (field == kStateCodeField) l = std::max(l, std::min(word.size(), kStateKeyLength));
      l = std::min(l, word.size());
    }
  }
  return least;
}

// The values of one line as they will be written, cut where the line would
// not fit a line of the editor.
class RecordLine {
 public:
  RecordLine(const ListRecord& record, const int* values, size_t count)
      : record_(record), values_(values), count_(count) {
    for (size_t i = 0; i < count_; ++i) lengths_[i] = record_[values_[i] - 1].size();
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
    return record_[values_[i] - 1].view().substr(0, lengths_[i]);
  }
  size_t Count() const { return count_; }

 private:
  const ListRecord& record_;
  const int* values_;
  size_t count_;
  std::array<int, kMostValuesOnALine> lengths_{};
};

// Gathers a record's bytes and hands them to the file in one piece.
class RecordWriter {
 public:
  void Put(std::string_view s) {
    char* to = bytes_.data() + used_;
    // Most values are a few characters, for which a call costs more.
    if (s.size() <= 8)
      for (const char c : s) *to++ = c;
    else
      std::memcpy(to, s.data(), s.size());
    used_ += s.size();
  }
  void PutValues(const RecordLine& line) {
    for (size_t i = 0; i < line.Count(); ++i) {
      if (i > 0) bytes_[used_++] = ' ';
      Put(line.Value(i));
    }
  }
  uint32_t Size() const { return static_cast<uint32_t>(used_); }
  Byte WriteTo(TextWriter& file) const {
    return file.WriteBytes(std::string_view(bytes_.data(), used_));
  }

 private:
  std::array<char, kLongestRecord> bytes_;
  size_t used_ = 0;
};

}  // namespace

Byte WriteListRecord(Program& p, AddressOutput& out, const ListRecord& record,
                     RecordLayout layout) {
  const bool dbase = layout == RecordLayout::Dbase;
  const int* second = dbase ? kDbaseSecondLine.data() : kListSecondLine.data();
  const size_t secondCount = dbase ? kDbaseSecondLine.size() : kListSecondLine.size();

  // The form is chosen from the values as they stand.
  RecordLine first(record, kFirstLineValues.data(), kFirstLineValues.size());
  RecordLine rest(record, second, secondCount);
  const bool oneLine = first.Length() + 1 + rest.Length() - 2 <= kLongestAddressFileLine;
  RecordWriter w;
  if (oneLine) {
    w.Put("  ");
    w.PutValues(first);
    w.Put(" ");
  } else {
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
    w.Put("* ");
    w.PutValues(first);
    w.Put(kLineEnd);
    w.Put("  ");
  }
  w.PutValues(rest);
  w.Put(kLineEnd);
  if (dbase) w.Put(kLineEnd);
  out.BytesInFile += w.Size();
  const Byte code = w.WriteTo(p.files.TextOutputFile);
  if (code == kOk) ++out.recordsWritten;
  return code;
}

}  // namespace pt
