// The steps of the history: the text as shown compared with the last note.
#include "editor/undo_history.h"

#include <algorithm>

#include "editor/editor_state.h"

namespace pt {

namespace {

// The text with the cursor line as LineText holds it, from position 1 to
// the end marker (not included).
void ShownText(const EditorState& e, std::vector<Byte>& out) {
  const EditText& t = e.text;
  const uint16_t start = t.cursor.start;
  const uint16_t lineEnd = t.LineEndAt(start);
  out.assign(t.Data(1), t.Data(start));
  out.insert(out.end(), e.LineText.data(), e.LineText.data() + e.LineText.size());
  out.insert(out.end(), t.Data(lineEnd), t.Data(t.End()));
}

UndoHistory::View ViewOf(const EditorState& e) {
  const EditText& t = e.text;
  return {t.cursor,   t.blockBegin,   t.blockEnd,
          t.top,      e.CursorColumn, e.FirstShownColumn,
          e.LineText, e.LineChanged,  t.LineAt(t.cursor.start)};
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

size_t UndoHistory::Step::Bytes() const { return sizeof(Step) + before.size() + after.size(); }

void UndoHistory::Start(const EditorState& e) {
  ShownText(e, shown_);
  view_ = ViewOf(e);
  done_.clear();
  undone_.clear();
  bytes_ = 0;
  typingRun_ = false;
}

void UndoHistory::Note(const EditorState& e, bool typed) {
  std::vector<Byte> now;
  ShownText(e, now);
  const View view = ViewOf(e);
  const bool joins = typed && typingRun_ && !done_.empty() && done_.back().typed;
  // A run begins where the cursor stood before its first key, even when
  // that key changed nothing (a character typed over itself).
  if (typed && !typingRun_) runStart_ = view_;
  typingRun_ = typed;
  if (now == shown_) {
    // Moves after the latest change belong to it: redo comes back to where
    // the user was when undoing began.
    if (undone_.empty() && !done_.empty()) done_.back().viewAfter = view;
    view_ = view;
    return;
  }
  std::vector<Byte> from = shown_;
  View viewFrom = typed ? runStart_ : view_;
  if (joins) {
    // The run's step is taken back and made again from where it began.
    Step last = std::move(done_.back());
    done_.pop_back();
    bytes_ -= last.Bytes();
    from = Spliced(shown_, last.at, last.after.size(), last.before);
    viewFrom = last.viewBefore;
  }
  const size_t common = std::min(from.size(), now.size());
  size_t head = 0;
  while (head < common && from[head] == now[head]) ++head;
  size_t tail = 0;
  while (tail < common - head && from[from.size() - 1 - tail] == now[now.size() - 1 - tail]) ++tail;
  Step step;
  step.at = static_cast<uint32_t>(head);
  step.before.assign(from.begin() + static_cast<long>(head), from.end() - static_cast<long>(tail));
  step.after.assign(now.begin() + static_cast<long>(head), now.end() - static_cast<long>(tail));
  step.viewBefore = std::move(viewFrom);
  step.viewAfter = view;
  step.typed = typed;
  shown_ = std::move(now);
  view_ = view;
  Push(std::move(step));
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

bool UndoHistory::Undo(EditorState& e) {
  if (done_.empty()) return false;
  Step step = std::move(done_.back());
  done_.pop_back();
  Restore(e, Spliced(shown_, step.at, step.after.size(), step.before), step.viewBefore);
  undone_.push_back(std::move(step));
  return true;
}

bool UndoHistory::Redo(EditorState& e) {
  if (undone_.empty()) return false;
  Step step = std::move(undone_.back());
  undone_.pop_back();
  Restore(e, Spliced(shown_, step.at, step.before.size(), step.after), step.viewAfter);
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
  t.cursor = view.cursor;
  t.blockBegin = view.blockBegin;
  t.blockEnd = view.blockEnd;
  t.top = view.top;
  e.CursorColumn = view.cursorColumn;
  e.FirstShownColumn = view.firstShownColumn;
  e.LineText = view.lineText;
  e.LineChanged = view.lineChanged;
  shown_ = shown;
  view_ = view;
  typingRun_ = false;
}

}  // namespace pt
