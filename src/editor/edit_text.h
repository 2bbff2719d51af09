#pragma once
// The editor's text: its bytes, the cursor line, the window's top line, the
// block markers and the line count. Every change goes through the few
// primitives below, which keep the markers and the count right; nothing
// else writes the bytes.
//
// Position 0 holds a line feed, the sentinel of every backward line scan;
// positions 1 to End() - 1 are lines, each ended by CR LF; End() holds the
// end marker 26. There is always at least one line.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "editor/text_changes.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace pt {

// The text has positions 0 to BufferLimit, the highest the end marker may take.
inline constexpr int BufferLimit = 60003;
inline constexpr int MaxLoadSize = 60000;
inline constexpr int MaxLineLength = 253;
// Columns of a line the window shows, from FirstShownColumn.
inline constexpr int kShownColumns = 79;

// A line of the text: where it starts and its number from 1. A block marker
// whose start is 0 is not set (its number is kept).
struct Mark {
  uint16_t start = 0;
  uint16_t lineNo = 0;
  bool operator==(const Mark&) const = default;
};

class EditText {
 public:
  EditText() { Clear(); }

  // --- Reading.
  uint16_t End() const { return end_; }
  int Free() const { return BufferLimit - end_; }
  Byte operator[](uint32_t position) const { return bytes_[position]; }
  const Byte* Data(uint32_t position) const { return bytes_.data() + position; }
  uint32_t LineCount() const { return lines_; }

  // The line that starts at lineStart, without its line end.
  Text LineAt(uint16_t lineStart) const;
  // The carriage return and the line feed that end the line at lineStart.
  uint16_t LineEndAt(uint16_t lineStart) const;
  uint16_t LineLast(uint16_t lineStart) const;
  // The start of the following (preceding) line; unchanged at the last
  // (first) line.
  void NextLine(uint16_t& position) const;
  void PreviousLine(uint16_t& position) const;
  // Line lineNo from line 1, or the last line when there are fewer.
  Mark FindLine(uint32_t lineNo) const;

  // --- The cursor line, the window's top line and the block. Each is a
  // line's start; the changes below keep them on their lines.
  const Mark& Cursor() const { return cursor_; }
  uint16_t Top() const { return top_; }
  const Mark& BlockBegin() const { return blockBegin_; }
  const Mark& BlockEnd() const { return blockEnd_; }

  void SetCursor(Mark line) { cursor_ = line; }
  void SetTop(uint16_t lineStart) { top_ = lineStart; }
  void SetBlockBegin(Mark line) { blockBegin_ = line; }
  void SetBlockEnd(Mark line) { blockEnd_ = line; }
  void MarkBlock(Mark begin, Mark end) {
    blockBegin_ = begin;
    blockEnd_ = end;
  }
  // Both markers unset, their line numbers kept.
  void UnmarkBlock() {
    blockBegin_.start = 0;
    blockEnd_.start = 0;
  }

  bool BlockMarked() const { return blockBegin_.start != 0 && blockEnd_.start != 0; }
  bool CursorInBlock() const {
    return BlockMarked() && blockBegin_.start <= cursor_.start && cursor_.start <= blockEnd_.start;
  }
  // The line feed that ends the block's last line.
  uint16_t BlockLast() const { return LineLast(blockEnd_.start); }
  // Cursor and top on line 1, the block unmarked (its line numbers kept).
  void ResetMarks();
  // Makes the following line the cursor line; false at the last line.
  bool StepCursorDown();
  // The preceding line the cursor line (the top line), each staying on
  // line 1.
  void StepCursorUp() {
    PreviousLine(cursor_.start);
    if (cursor_.lineNo > 1) --cursor_.lineNo;
  }
  void StepTopUp() { PreviousLine(top_); }
  void StepTopDown() { NextLine(top_); }

  // --- LineText, the cursor line's working copy: the commands edit it, and
  // StoreLineText writes it back over the stored cursor line. LineChanged
  // says whether it is to be written; LineLengthKept is its length when the
  // cursor came to it (or when a split, join, ^QI, undo or redo made it),
  // below which trimming never shortens it, so that a line edited in
  // overwrite mode keeps its length.
  const Text& LineText() const { return lineText_; }
  bool LineChanged() const { return lineChanged_; }
  int LineLengthKept() const { return lineLengthKept_; }
  // The character at position column (from 1); past its end a space.
  Byte LineTextCharAt(int column) const {
    return column >= 1 && column <= lineText_.size() ? lineText_[column - 1] : Byte(' ');
  }

  void SetLineText(const Text& line) {
    EditLine([&](Text& l) { l = line; });
  }
  void InsertIntoLineText(int at, const Text& t) {
    EditLine([&](Text& l) { l.Insert(at, t); });
  }
  void EraseFromLineText(int at, int count) {
    EditLine([&](Text& l) { l.Erase(at, count); });
  }
  void AppendToLineText(const Text& t) {
    EditLine([&](Text& l) { l += t; });
  }
  void AppendToLineText(std::string_view s) {
    EditLine([&](Text& l) { l += s; });
  }
  void TruncateLineText(int n) {
    EditLine([&](Text& l) { l.Truncate(n); });
  }
  // count characters at at replaced by t, the line cut at MaxLineLength.
  void ReplaceInLineText(int at, int count, const Text& t) {
    EditLine([&](Text& l) {
      l.Erase(at, count);
      l.Insert(at, t);
      l.Truncate(MaxLineLength);
    });
  }
  void SetLineTextChar(int at, Byte c) {
    EditLine([&](Text& l) { l[at] = c; });
  }
  void SetLineChanged(bool changed) { lineChanged_ = changed; }
  // LineText is now the cursor line as a command made it: its length is kept.
  void KeepLineLength() { lineLengthKept_ = lineText_.size(); }
  void SetLineLengthKept(int length) { lineLengthKept_ = length; }
  // LineText afresh from the stored cursor line, its length kept.
  void FetchLineText() {
    SetLineText(LineAt(cursor_.start));
    KeepLineLength();
  }
  // Removes the trailing spaces of LineText beyond LineLengthKept.
  void TrimLineText();
  // LineText over the stored cursor line; false, and the stored text left
  // as it is, when it does not fit in the free bytes.
  bool StoreLineText();

  // The text as ^KS would write it now, in pieces: the stored text with
  // LineText in place of the cursor line while it is changed, trimmed as a
  // store trims it. Only reads memory, so a crash's handler may ask.
  using SavedPieces = std::array<ByteRun, 3>;
  SavedPieces AsSaved() const;

  // --- Changing. A marker (the cursor and the top line too) past the place
  // changed moves with its line; one at the place stays there; one inside an
  // erased stretch goes to its start.

  // The empty text: one empty line. The markers are left alone.
  void Clear();
  // The text ends at at with one empty line; the markers are left alone.
  void EndWithEmptyLine(uint16_t at);
  // count bytes at at replaced by the newCount of bytes; false, and nothing
  // changed, when the result would not fit.
  bool Replace(uint16_t at, uint32_t count, const Byte* bytes, uint32_t newCount);
  bool Insert(uint16_t at, const Byte* bytes, uint32_t count) {
    return Replace(at, 0, bytes, count);
  }
  void Erase(uint16_t at, uint32_t count) { Replace(at, count, nullptr, 0); }
  // A copy of [first, first + count) inserted at at.
  bool CopyRange(uint16_t first, uint32_t count, uint16_t at);
  // [first, first + count) moved to stand before position to, which lies
  // outside it; the markers inside it go with it.
  void MoveRange(uint16_t first, uint32_t count, uint16_t to);

  // Bytes read from a file inserted at at and made into well-formed lines
  // (ConformText); false, and nothing changed, without room for the
  // lines they become. Returns through last the line feed ending them.
  bool InsertFileBytes(uint16_t at, const Byte* data, uint32_t count, uint16_t& last);
  // The whole text replaced by such lines; false, and nothing changed, when
  // they take more than MaxLoadSize bytes.
  bool LoadFileBytes(const Byte* data, uint32_t count);

  // --- Every change of the stored bytes and of LineText since the last
  // TakeChanges, in order, as the history takes them; and a change taken
  // back or made again, which is not recorded.
  TextChanges TakeChanges() {
    TextChanges taken = std::move(changes_);
    changes_.clear();
    return taken;
  }
  const TextChanges& Changes() const { return changes_; }
  void ForgetChanges() { changes_.clear(); }
  void TakeBack(const TextChange& change) { Play(change, true); }
  void MakeAgain(const TextChange& change) { Play(change, false); }
  // The state of the stored bytes: each change of them makes a new one, and
  // taking it back or making it again returns to the state it left or made.
  uint32_t StoredState() const { return storedState_; }

 private:
  // Changes LineText by edit, recorded.
  template <class Edit>
  void EditLine(Edit edit) {
    const Text before = lineText_;
    edit(lineText_);
    if (recording_) changes_.Add(true, 0, Span(before), Span(lineText_));
  }
  static std::span<const Byte> Span(const Text& t) {
    return {t.data(), static_cast<size_t>(t.size())};
  }
  std::span<const Byte> Span(uint32_t first, uint32_t last) const {
    return {bytes_.data() + first, last - first};
  }
  void RecordStored(uint32_t at, std::span<const Byte> old, std::span<const Byte> now);
  // The change taken back, or made again; not recorded.
  void Play(const TextChange& change, bool back);
  // Makes [first..last] (file data plus two spare bytes at its end, with
  // room for ConformedGrowth more) into well-formed lines: CR LF, a lone CR
  // and a lone LF each become one line end, a line longer than MaxLineLength
  // is broken after its MaxLineLength-th character, 0, 7 and 8 become
  // spaces. The text after the stretch moves with the growth. Data ending
  // with CR LF gets one more, empty, line; a lone CR or LF at its end is
  // completed by the spare bytes. Returns the line feed that ends the
  // stretch's last line.
  uint16_t ConformText(uint16_t first, uint16_t last);
  uint32_t LineFeedsIn(uint32_t first, uint32_t last) const;  // in [first, last)
  void RecountLines() { lines_ = LineFeedsIn(1, end_); }
  template <class Shift>
  void ForEachMarker(Shift shift);

  Text lineText_;
  bool lineChanged_ = false;
  int lineLengthKept_ = 0;
  Mark cursor_{1, 1};
  uint16_t top_ = 1;
  Mark blockBegin_, blockEnd_;
  std::array<Byte, BufferLimit + 1> bytes_{};
  uint16_t end_ = 3;
  uint32_t lines_ = 1;
  TextChanges changes_;
  bool recording_ = true;
  uint32_t storedState_ = 0, lastState_ = 0;
};

// How many bytes the conforming of file bytes adds to data not yet in the text (the data
// only, without spare bytes).
uint32_t ConformedGrowth(const Byte* data, uint32_t size);

}  // namespace pt
