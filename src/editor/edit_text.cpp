// The text's lines and the primitives that change them.
#include "editor/edit_text.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ascii.h"

namespace pt {

// Keeps the whole text in one flat byte array and edits it in place, shifting or rotating the
// bytes and correcting the markers in the same step. Replace, MoveRange and InsertFileBytes pass
// the markers through ForEachMarker and report old and new bytes to RecordStored, so a change can
// be played back later. The cursor line is edited apart in lineText_ until StoreLineText writes it
// through Replace. The line scans rely on the line feed at position 0 and on each line's CR LF.
template <class Shift>
void EditText::ForEachMarker(Shift shift) {
  shift(cursor_.start, &cursor_.lineNo);
  // The top line has no line number, so a shift must accept null. InsertFileBytes matches two
  // passes by index and so relies on this visiting order.
  shift(top_, nullptr);
  // An unset block marker stays unset.
  if (blockBegin_.start != 0) shift(blockBegin_.start, &blockBegin_.lineNo);
  if (blockEnd_.start != 0) shift(blockEnd_.start, &blockEnd_.lineNo);
}

void EditText::Play(const TextChange& change, bool back) {
  const std::span<const Byte> from = back ? change.inserted : change.removed;
  const std::span<const Byte> to = back ? change.removed : change.inserted;
  const std::string_view bytes(reinterpret_cast<const char*>(to.data()), to.size());
  // Here change.at is an index into lineText_, not a text position. Editing lineText_ directly
  // bypasses EditLine, so nothing is recorded.
  if (change.inLine) {
    lineText_.Erase(static_cast<int>(change.at), static_cast<int>(from.size()));
    lineText_.Insert(static_cast<int>(change.at), Text(bytes));
    return;
  }
  recording_ = false;
  Replace(static_cast<uint16_t>(change.at), static_cast<uint32_t>(from.size()), to.data(),
          static_cast<uint32_t>(to.size()));
  recording_ = true;
  // Returns to the recorded state number instead of a new one. lastState_ never goes back: after
  // state 5 is undone to 4, the next recorded change gets 6.
  storedState_ = back ? change.stateBefore : change.state;
}

void EditText::RecordStored(uint32_t at, std::span<const Byte> old, std::span<const Byte> now) {
  if (recording_ && changes_.Add(false, at, old, now, lastState_ + 1, storedState_))
    storedState_ = ++lastState_;
}

uint32_t EditText::LineFeedsIn(uint32_t first, uint32_t last) const {
  if (last <= first) return 0;
  return static_cast<uint32_t>(std::count(bytes_.begin() + first, bytes_.begin() + last, kLf));
}

Text EditText::LineAt(uint16_t lineStart) const {
  const uint16_t e = LineEndAt(lineStart);
  return Text(std::string_view(reinterpret_cast<const char*>(&bytes_[lineStart]), e - lineStart));
}

uint16_t EditText::LineEndAt(uint16_t lineStart) const {
  uint16_t e = lineStart;
  while (e < end_ && bytes_[e] != kCr) ++e;
  return e;
}

uint16_t EditText::LineLast(uint16_t lineStart) const {
  uint16_t next = lineStart;
  NextLine(next);
  // NextLine leaves the position alone on the last line, whose line feed is the byte before the
  // end marker. In the empty text end_ is 3, so the result is 2.
  return next == lineStart ? end_ - 1 : next - 1;
}

void EditText::NextLine(uint16_t& position) const {
  uint16_t i = position;
  while (i < end_ && bytes_[i] != kLf) ++i;
  // The last line's feed is at end_ - 1, so i + 1 equals end_ and the position stays.
  if (i + 1 < end_) position = static_cast<uint16_t>(i + 1);
}

void EditText::PreviousLine(uint16_t& position) const {
  if (position <= 1) return;
  // position - 1 is the preceding line's own line feed, so the scan starts one byte before it.
  // With "ab" at 1 and the next line at 5, it runs from 3 down to 0 and gives 1.
  uint16_t i = static_cast<uint16_t>(position - 2);
  while (bytes_[i] != kLf) --i;  // the sentinel at 0 stops it
  position = static_cast<uint16_t>(i + 1);
}

Mark EditText::FindLine(uint32_t lineNo) const {
  Mark line{1, 1};
  while (line.lineNo < lineNo) {
    const uint16_t before = line.start;
    NextLine(line.start);
    if (line.start == before) break;
    ++line.lineNo;
  }
  return line;
}

void EditText::TrimLineText() {
  int n = lineText_.size();
  while (n > lineLengthKept_ && lineText_[n - 1] == ' ') --n;
  TruncateLineText(n);
}

bool EditText::StoreLineText() {
  // The whole line must fit in the free bytes, not only its growth.
  if (lineText_.size() > Free()) return false;
  const uint16_t start = cursor_.start;
  // Only the characters are replaced; the stored CR LF stays. The cursor starts exactly at the
  // place changed, so Replace does not move it.
  return Replace(start, LineEndAt(start) - start, lineText_.data(),
                 static_cast<uint32_t>(lineText_.size()));
}

EditText::SavedPieces EditText::AsSaved() const {
  const Byte* text = bytes_.data();
  // Positions 1 to end_ are end_ bytes, the end marker included.
  if (!lineChanged_) return {ByteRun{text + 1, end_}};
  const Byte* line = lineText_.data();
  uint32_t length = static_cast<uint32_t>(lineText_.size());
  while (length > static_cast<uint32_t>(lineLengthKept_) && line[length - 1] == ' ') --length;
  const uint16_t start = cursor_.start;
  const uint16_t lineEnd = LineEndAt(start);
  return {ByteRun{text + 1, static_cast<uint32_t>(start - 1)}, ByteRun{line, length},
          ByteRun{text + lineEnd, static_cast<uint32_t>(end_ - lineEnd + 1)}};
}

void EditText::ResetMarks() {
  cursor_ = {1, 1};
  top_ = 1;
  blockBegin_.start = 0;
  blockEnd_.start = 0;
}

bool EditText::StepCursorDown() {
  uint16_t next = cursor_.start;
  NextLine(next);
  if (next == cursor_.start) return false;
  cursor_.start = next;
  ++cursor_.lineNo;
  return true;
}

void EditText::Clear() {
  bytes_[0] = kLf;
  EndWithEmptyLine(1);
}

void EditText::EndWithEmptyLine(uint16_t at) {
  const uint16_t from = std::min(at, end_);
  // Copied before the new line end overwrites these bytes, since the record needs them as they
  // were.
  const std::vector<Byte> old(bytes_.begin() + from, bytes_.begin() + end_);
  lines_ = LineFeedsIn(1, at) + 1;
  bytes_[at] = kCr;
  bytes_[at + 1] = kLf;
  bytes_[at + 2] = kEndOfFileMark;
  end_ = static_cast<uint16_t>(at + 2);
  RecordStored(from, old, Span(from, end_));
}

bool EditText::Replace(uint16_t at, uint32_t count, const Byte* bytes, uint32_t newCount) {
  const int64_t d = static_cast<int64_t>(newCount) - count;
  if (end_ + d > BufferLimit) return false;
  const uint32_t after = at + count;  // the first byte that stays
  // Must come before the bytes move, because the old span views the live buffer.
  RecordStored(at, Span(at, after), {bytes, newCount});
  const uint32_t oldLineFeeds = LineFeedsIn(at, after);
  const uint32_t newLineFeeds = static_cast<uint32_t>(std::count(bytes, bytes + newCount, kLf));
  // Also before the move: LineFeedsIn reads the old bytes. With at 10, count 6 and newCount 2, a
  // marker at 12 goes to 10 and one at 20 to 16.
  ForEachMarker([&](uint16_t& start, uint16_t* lineNo) {
    if (start <= at) return;
    if (start < after) {
      // Inside the stretch replaced: to its start.
      if (lineNo) *lineNo = static_cast<uint16_t>(*lineNo - LineFeedsIn(at, start));
      start = at;
      return;
    }
    start = static_cast<uint16_t>(start + d);
    if (lineNo) *lineNo = static_cast<uint16_t>(*lineNo + newLineFeeds - oldLineFeeds);
  });
  // The extra byte carries the end marker along.
  std::memmove(&bytes_[after + d], &bytes_[after], end_ - after + 1);
  if (newCount > 0) std::memcpy(&bytes_[at], bytes, newCount);
  end_ = static_cast<uint16_t>(end_ + d);
  lines_ = lines_ + newLineFeeds - oldLineFeeds;
  return true;
}

bool EditText::CopyRange(uint16_t first, uint32_t count, uint16_t at) {
  // Replace shifts the buffer before it copies the new bytes in, so a source inside the buffer
  // needs its own copy.
  const std::vector<Byte> copy(&bytes_[first], &bytes_[first + count]);
  return Insert(at, copy.data(), count);
}

void EditText::MoveRange(uint16_t first, uint32_t count, uint16_t to) {
  const uint32_t last = first + count;  // one past the range
  const bool later = to >= last;
  // The stretch the range passes over.
  const uint32_t passedFirst = later ? last : to;
  const uint32_t passedLast = later ? to : first;
  const uint32_t rangeLines = LineFeedsIn(first, last);
  const uint32_t passedLines = LineFeedsIn(passedFirst, passedLast);
  const uint32_t passed = passedLast - passedFirst;
  const uint32_t changedFirst = std::min<uint32_t>(first, to);
  const uint32_t changedLast = std::max<uint32_t>(last, to);
  const std::vector<Byte> old(bytes_.begin() + changedFirst, bytes_.begin() + changedLast);
  // Moving 4 bytes from 10 to 20 passes over 14 to 19: a marker at 10 goes to 16, one at 14 to 10,
  // and one at 20 stays.
  ForEachMarker([&](uint16_t& start, uint16_t* lineNo) {
    if (start >= first && start < last) {
      start = static_cast<uint16_t>(later ? start + passed : start - passed);
      if (lineNo)
        *lineNo = static_cast<uint16_t>(later ? *lineNo + passedLines : *lineNo - passedLines);
    } else if (start >= passedFirst && start < passedLast) {
      start = static_cast<uint16_t>(later ? start - count : start + count);
      if (lineNo)
        *lineNo = static_cast<uint16_t>(later ? *lineNo - rangeLines : *lineNo + rangeLines);
    }
  });
  Byte* b = bytes_.data();
  if (later) {
    std::rotate(b + first, b + last, b + to);
  } else {
    std::rotate(b + to, b + first, b + last);
  }
  RecordStored(changedFirst, old, Span(changedFirst, changedLast));
}

bool EditText::InsertFileBytes(uint16_t at, const Byte* data, uint32_t count, uint16_t& last) {
  // The data and two spare bytes that close its last line.
  const uint32_t gap = count + 2;
  if (end_ + static_cast<int64_t>(gap) + ConformedGrowth(data, count) > BufferLimit) return false;
  const uint16_t endBefore = end_;
  // The text after the stretch does not change, so a marker there keeps its
  // distance from the end in bytes and in lines.
  struct FromEnd {
    uint32_t bytes, lines;
  };
  std::array<FromEnd, 4> fromEnd{};
  size_t i = 0;
  ForEachMarker([&](uint16_t& start, uint16_t* lineNo) {
    // Taken with the old end_ and lines_. A marker at 60 in a text ending at 100 is 40 from the
    // end; if the end becomes 130, it lands on 90.
    fromEnd[i++] = {static_cast<uint32_t>(end_ - start), lineNo ? lines_ - *lineNo : 0};
  });
  std::memmove(&bytes_[at + gap], &bytes_[at], end_ - at + 1);
  if (count > 0) std::memcpy(&bytes_[at], data, count);
  end_ = static_cast<uint16_t>(end_ + gap);
  last = ConformText(at, static_cast<uint16_t>(at + gap - 1));
  // The second marker pass subtracts from lines_, so the recount must precede it.
  RecountLines();
  i = 0;
  ForEachMarker([&](uint16_t& start, uint16_t* lineNo) {
    // The index advances even for a marker that stays put, or the later ones would get the wrong
    // distances.
    const FromEnd kept = fromEnd[i++];
    if (start <= at) return;
    start = static_cast<uint16_t>(end_ - kept.bytes);
    if (lineNo) *lineNo = static_cast<uint16_t>(lines_ - kept.lines);
  });
  // The text after the stretch is as it was: the change is the lines put in.
  RecordStored(at, {}, Span(at, at + (end_ - endBefore)));
  return true;
}

bool EditText::LoadFileBytes(const Byte* data, uint32_t count) {
  if (count + ConformedGrowth(data, count) > MaxLoadSize) return false;
  const std::vector<Byte> old(bytes_.begin() + 1, bytes_.begin() + end_);
  if (count > 0) std::memcpy(&bytes_[1], data, count);  // data may be null when empty
  // Data fills 1 to count, then come two spare bytes for ConformText, then the end marker: 10
  // bytes put it at 13.
  end_ = static_cast<uint16_t>(count + 3);
  bytes_[end_] = kEndOfFileMark;
  ConformText(1, static_cast<uint16_t>(count + 2));
  RecountLines();
  // Recorded after conforming, so making the change again restores the finished lines, not the raw
  // file bytes.
  RecordStored(1, old, Span(1, end_));
  return true;
}

}  // namespace pt
