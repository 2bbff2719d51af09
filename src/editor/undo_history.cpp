// The steps of the history: the stretch of the text as shown that changed
// since the last note, looked for only where the text reports a change and
// in the cursor lines.
#include "editor/undo_history.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "editor/editor_state.h"

namespace pt {

namespace {

// A text as shown, from position 1 to the end marker (not included): stored
// bytes with the cursor line read from its working copy.
class ShownText {
 public:
  ShownText(const Byte* stored, size_t storedSize, const UndoHistory::View& view)
      : stored_(stored),
        storedSize_(static_cast<uint32_t>(storedSize)),
        lineAt_(view.cursor.start - 1u),
        storedLine_(view.storedLine),
        line_(view.lineText) {}

  uint32_t Size() const { return storedSize_ - StoredLineSize() + LineSize(); }
  Byte operator[](uint32_t i) const {
    if (i < lineAt_) return stored_[i];
    if (i - lineAt_ < LineSize()) return line_[static_cast<int>(i - lineAt_)];
    return stored_[StoredIndex(i)];
  }
  // Appends [from, to) to out.
  void CopyTo(uint32_t from, uint32_t to, std::vector<Byte>& out) const {
    const uint32_t lineEnd = lineAt_ + LineSize();
    if (from < std::min(to, lineAt_))
      out.insert(out.end(), stored_ + from, stored_ + std::min(to, lineAt_));
    const uint32_t lineFrom = std::max(from, lineAt_), lineTo = std::min(to, lineEnd);
    if (lineFrom < lineTo)
      out.insert(out.end(), line_.data() + (lineFrom - lineAt_), line_.data() + (lineTo - lineAt_));
    const uint32_t afterFrom = std::max(from, lineEnd);
    if (afterFrom < to)
      out.insert(out.end(), stored_ + StoredIndex(afterFrom), stored_ + StoredIndex(to));
  }

  // Where the shown text and the stored one may differ: the cursor line,
  // when its working copy is not what is stored.
  bool LineDiffers() const { return !(line_ == storedLine_); }
  uint32_t LineAt() const { return lineAt_; }
  uint32_t BytesAfterLine() const { return Size() - lineAt_ - LineSize(); }

 private:
  uint32_t LineSize() const { return static_cast<uint32_t>(line_.size()); }
  uint32_t StoredLineSize() const { return static_cast<uint32_t>(storedLine_.size()); }
  // Where byte i past the cursor line lies in the stored bytes.
  uint32_t StoredIndex(uint32_t i) const { return i - LineSize() + StoredLineSize(); }

  const Byte* stored_;
  uint32_t storedSize_;
  uint32_t lineAt_;
  const Text& storedLine_;
  const Text& line_;
};

// The bytes that two shown texts have alike at their start and at their end.
struct Alike {
  uint32_t head = 0, tail = 0;
};

// How was and now, shown texts over stored texts that the primitives'
// changes turned one into the other, differ: nothing when they are the
// same. Only the stretch the changes touched and the cursor lines are
// compared byte by byte.
std::optional<Alike> Compare(const ShownText& was, const ShownText& now,
                             const EditText::Changes& changes) {
  constexpr uint32_t kWhole = std::numeric_limits<uint32_t>::max();
  uint32_t head = kWhole, tail = kWhole;
  if (changes.any) {
    head = changes.from > 0 ? changes.from - 1 : 0;
    tail = changes.tail;
  }
  for (const ShownText* shown : {&was, &now}) {
    if (!shown->LineDiffers()) continue;
    head = std::min(head, shown->LineAt());
    tail = std::min(tail, shown->BytesAfterLine());
  }
  if (head == kWhole) return std::nullopt;
  const uint32_t wasSize = was.Size(), nowSize = now.Size();
  const uint32_t common = std::min(wasSize, nowSize);
  head = std::min(head, common);
  tail = std::min(tail, common - head);
  while (head < common - tail && was[head] == now[head]) ++head;
  while (tail < common - head && was[wasSize - 1 - tail] == now[nowSize - 1 - tail]) ++tail;
  if (head + tail == wasSize && head + tail == nowSize) return std::nullopt;
  return Alike{head, tail};
}

UndoHistory::View ViewOf(const EditorState& e) {
  const EditText& t = e.text;
  return {t.Cursor(),        t.BlockBegin(),       t.BlockEnd(),
          t.Top(),           e.CursorColumn,       e.FirstShownColumn,
          e.text.LineText(), e.text.LineChanged(), t.LineAt(t.Cursor().start)};
}

// shown with the stretch at at of length count replaced by bytes.
std::vector<Byte> Spliced(const std::vector<Byte>& shown, uint32_t at, size_t count,
                          const std::vector<Byte>& bytes) {
  std::vector<Byte> out(shown.begin(), shown.begin() + at);
  out.insert(out.end(), bytes.begin(), bytes.end());
  out.insert(out.end(), shown.begin() + static_cast<long>(at + count), shown.end());
  return out;
}

}  // namespace

size_t UndoHistory::Step::Bytes() const { return sizeof(Step) + bytes.capacity(); }

namespace {

// A view as a step keeps it; the stored line's middle goes to bytes.
UndoHistory::StepView Compact(const UndoHistory::View& v, std::vector<Byte>& bytes) {
  UndoHistory::StepView s;
  s.cursor = v.cursor;
  s.blockBegin = v.blockBegin;
  s.blockEnd = v.blockEnd;
  s.top = v.top;
  s.cursorColumn = v.cursorColumn;
  s.firstShownColumn = v.firstShownColumn;
  s.lineChanged = v.lineChanged;
  const Text& line = v.lineText;
  const Text& stored = v.storedLine;
  s.lineLength = static_cast<uint8_t>(line.size());
  const int common = std::min(line.size(), stored.size());
  int head = 0, tail = 0;
  while (head < common && line[head] == stored[head]) ++head;
  while (tail < common - head && line[line.size() - 1 - tail] == stored[stored.size() - 1 - tail])
    ++tail;
  s.storedHead = static_cast<uint8_t>(head);
  s.storedTail = static_cast<uint8_t>(tail);
  s.storedMiddle = static_cast<uint8_t>(stored.size() - head - tail);
  bytes.insert(bytes.end(), stored.data() + head, stored.data() + stored.size() - tail);
  return s;
}

// The view again, from the text as it shows and the stored line's middle.
UndoHistory::View Expanded(const UndoHistory::StepView& s, const std::vector<Byte>& shown,
                           const Byte* middle) {
  UndoHistory::View v;
  v.cursor = s.cursor;
  v.blockBegin = s.blockBegin;
  v.blockEnd = s.blockEnd;
  v.top = s.top;
  v.cursorColumn = s.cursorColumn;
  v.firstShownColumn = s.firstShownColumn;
  v.lineChanged = s.lineChanged;
  const auto* line = reinterpret_cast<const char*>(shown.data()) + (s.cursor.start - 1u);
  v.lineText = std::string_view(line, s.lineLength);
  v.storedLine = std::string_view(line, s.storedHead);
  v.storedLine.Append(std::string_view(reinterpret_cast<const char*>(middle), s.storedMiddle));
  v.storedLine.Append(std::string_view(line + s.lineLength - s.storedTail, s.storedTail));
  return v;
}

}  // namespace

void UndoHistory::Step::Keep(const std::vector<Byte>& before, const std::vector<Byte>& after,
                             const View& was, const View& now) {
  beforeLength = static_cast<uint16_t>(before.size());
  afterLength = static_cast<uint16_t>(after.size());
  std::vector<Byte> kept;
  kept.reserve(before.size() + after.size() + was.storedLine.size() + now.storedLine.size());
  kept.insert(kept.end(), before.begin(), before.end());
  kept.insert(kept.end(), after.begin(), after.end());
  viewBefore = Compact(was, kept);
  viewAfter = Compact(now, kept);
  kept.shrink_to_fit();
  bytes = std::move(kept);
}

void UndoHistory::Step::Keep(const std::vector<Byte>& before, const std::vector<Byte>& after,
                             const Step& first, const View& now) {
  beforeLength = static_cast<uint16_t>(before.size());
  afterLength = static_cast<uint16_t>(after.size());
  std::vector<Byte> kept;
  kept.reserve(before.size() + after.size() + first.viewBefore.storedMiddle +
               now.storedLine.size());
  kept.insert(kept.end(), before.begin(), before.end());
  kept.insert(kept.end(), after.begin(), after.end());
  const auto middle = first.bytes.begin() + first.beforeLength + first.afterLength;
  kept.insert(kept.end(), middle, middle + first.viewBefore.storedMiddle);
  viewBefore = first.viewBefore;
  viewAfter = Compact(now, kept);
  kept.shrink_to_fit();
  bytes = std::move(kept);
}

void UndoHistory::Step::KeepViewAfter(const View& now) {
  bytes.resize(beforeLength + afterLength + viewBefore.storedMiddle);
  viewAfter = Compact(now, bytes);
  bytes.shrink_to_fit();
}

UndoHistory::View UndoHistory::Step::ViewBefore(const std::vector<Byte>& shown) const {
  return Expanded(viewBefore, shown, bytes.data() + beforeLength + afterLength);
}

UndoHistory::View UndoHistory::Step::ViewAfter(const std::vector<Byte>& shown) const {
  return Expanded(viewAfter, shown,
                  bytes.data() + beforeLength + afterLength + viewBefore.storedMiddle);
}

void UndoHistory::Start(EditorState& e) {
  EditText& t = e.text;
  stored_.assign(t.Data(1), t.Data(t.End()));
  t.ForgetChanges();
  view_ = ViewOf(e);
  done_.clear();
  undone_.clear();
  bytes_ = 0;
  typingRun_ = false;
}

void UndoHistory::Note(EditorState& e, bool typed) {
  EditText& t = e.text;
  const View view = ViewOf(e);
  const bool joins = typed && typingRun_ && !done_.empty() && done_.back().typed;
  // A run begins where the cursor stood before its first key, even when
  // that key changed nothing (a character typed over itself).
  if (typed && !typingRun_) runStart_ = view_;
  typingRun_ = typed;
  const ShownText was(stored_.data(), stored_.size(), view_);
  const ShownText now(t.Data(1), t.End() - 1u, view);
  const std::optional<Alike> alike = Compare(was, now, t.Changed());
  std::optional<Step> step;
  if (alike) {
    step.emplace();
    uint32_t at = alike->head;
    std::vector<Byte> before, after;
    was.CopyTo(alike->head, was.Size() - alike->tail, before);
    now.CopyTo(alike->head, now.Size() - alike->tail, after);
    step->typed = typed;
    if (joins) {
      // The run's step and this key's become one step from where it began;
      // both stretches are places in was.
      Step last = std::move(done_.back());
      done_.pop_back();
      bytes_ -= last.Bytes();
      const std::vector<Byte> lastBefore = last.Before(), lastAfter = last.After();
      const uint32_t lastEnd = last.at + static_cast<uint32_t>(lastAfter.size());
      const uint32_t keyEnd = at + static_cast<uint32_t>(before.size());
      const uint32_t from = std::min(last.at, at), to = std::max(lastEnd, keyEnd);
      std::vector<Byte> joinedBefore, joinedAfter;
      was.CopyTo(from, last.at, joinedBefore);
      joinedBefore.insert(joinedBefore.end(), lastBefore.begin(), lastBefore.end());
      was.CopyTo(lastEnd, to, joinedBefore);
      was.CopyTo(from, at, joinedAfter);
      joinedAfter.insert(joinedAfter.end(), after.begin(), after.end());
      was.CopyTo(keyEnd, to, joinedAfter);
      step->at = from;
      step->Keep(joinedBefore, joinedAfter, last, view);
    } else {
      step->at = at;
      step->Keep(before, after, typed ? runStart_ : view_, view);
    }
  } else if (undone_.empty() && !done_.empty()) {
    // Moves after the latest change belong to it: redo comes back to where
    // the user was when undoing began.
    bytes_ -= done_.back().Bytes();
    done_.back().KeepViewAfter(view);
    bytes_ += done_.back().Bytes();
  }
  // The stored copy follows the text only when the text changed.
  if (t.Changed().any) stored_.assign(t.Data(1), t.Data(t.End()));
  t.ForgetChanges();
  view_ = view;
  if (step) Push(std::move(*step));
}

void UndoHistory::Push(Step step) {
  for (const Step& s : undone_) bytes_ -= s.Bytes();
  undone_.clear();
  const size_t size = step.Bytes();
  if (size > kCapacity) {
    done_.clear();
    bytes_ = 0;
    return;
  }
  while (bytes_ + size > kCapacity && !done_.empty()) {
    bytes_ -= done_.front().Bytes();
    done_.pop_front();
  }
  bytes_ += size;
  done_.push_back(std::move(step));
}

std::vector<Byte> UndoHistory::Shown() const {
  const ShownText shown(stored_.data(), stored_.size(), view_);
  std::vector<Byte> bytes;
  shown.CopyTo(0, shown.Size(), bytes);
  return bytes;
}

bool UndoHistory::Undo(EditorState& e) {
  if (done_.empty()) return false;
  Step step = std::move(done_.back());
  done_.pop_back();
  const std::vector<Byte> shown = Spliced(Shown(), step.at, step.afterLength, step.Before());
  Restore(e, shown, step.ViewBefore(shown));
  undone_.push_back(std::move(step));
  return true;
}

bool UndoHistory::Redo(EditorState& e) {
  if (undone_.empty()) return false;
  Step step = std::move(undone_.back());
  undone_.pop_back();
  const std::vector<Byte> shown = Spliced(Shown(), step.at, step.beforeLength, step.After());
  Restore(e, shown, step.ViewAfter(shown));
  done_.push_back(std::move(step));
  return true;
}

void UndoHistory::Restore(EditorState& e, const std::vector<Byte>& shown, const View& view) {
  // The text stores the cursor line as it stood, which LineText may differ
  // from until it is written back.
  const uint32_t lineStart = view.cursor.start;
  std::vector<Byte> stored(shown.begin(), shown.begin() + (lineStart - 1));
  stored.insert(stored.end(), view.storedLine.data(),
                view.storedLine.data() + view.storedLine.size());
  stored.insert(stored.end(),
                shown.begin() + static_cast<long>(lineStart - 1 + view.lineText.size()),
                shown.end());
  EditText& t = e.text;
  t.Replace(1, t.End() - 1u, stored.data(), static_cast<uint32_t>(stored.size()));
  t.SetCursor(view.cursor);
  t.MarkBlock(view.blockBegin, view.blockEnd);
  t.SetTop(view.top);
  e.CursorColumn = view.cursorColumn;
  e.FirstShownColumn = view.firstShownColumn;
  e.text.SetLineText(view.lineText);
  e.text.KeepLineLength();
  e.text.SetLineChanged(view.lineChanged);
  stored_ = std::move(stored);
  t.ForgetChanges();
  view_ = view;
  typingRun_ = false;
}

}  // namespace pt
