// The steps of the history: the text's own record of its changes, grouped
// by the keys that made them.
#include "editor/undo_history.h"

#include <span>
#include <string_view>

#include "editor/editor_state.h"
#include "platform/ascii.h"

namespace pt {

namespace {

UndoHistory::View ViewOf(const EditorState& e) {
  const EditText& t = e.text;
  return {t.Cursor(),     t.BlockBegin(),     t.BlockEnd(),   t.Top(),
          e.CursorColumn, e.FirstShownColumn, t.LineChanged()};
}

// A text as shown, from position 1 to the end marker (not included): stored
// bytes with the line at lineStart read from its working copy.
class ShownText {
 public:
  ShownText(std::span<const Byte> stored, uint32_t lineStart, const Text& line)
      : stored_(stored), lineAt_(lineStart - 1), lineEnd_(lineAt_), line_(line) {
    while (lineEnd_ < stored_.size() && stored_[lineEnd_] != kCr) ++lineEnd_;
  }
  size_t Size() const { return stored_.size() - (lineEnd_ - lineAt_) + LineSize(); }
  Byte operator[](size_t i) const {
    if (i < lineAt_) return stored_[i];
    if (i - lineAt_ < LineSize()) return line_[static_cast<int>(i - lineAt_)];
    return stored_[lineEnd_ + (i - lineAt_ - LineSize())];
  }

 private:
  size_t LineSize() const { return static_cast<size_t>(line_.size()); }

  std::span<const Byte> stored_;
  size_t lineAt_, lineEnd_;
  const Text& line_;
};

bool SameShown(const ShownText& a, const ShownText& b) {
  if (a.Size() != b.Size()) return false;
  for (size_t i = 0; i < a.Size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

Text AsText(std::span<const Byte> bytes) {
  return Text(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Whether the changes, made since the cursor stood on the line at was,
// changed the text as shown.
bool ShownChanged(const EditText& t, const TextChanges& changes, Mark was) {
  Text wasLine = t.LineText();
  changes.ForEachBackward([&](const TextChange& c) {
    if (!c.inLine) return;
    wasLine.Erase(static_cast<int>(c.at), static_cast<int>(c.inserted.size()));
    wasLine.Insert(static_cast<int>(c.at), AsText(c.removed));
  });
  const std::span<const Byte> now(t.Data(1), t.End() - 1u);
  const uint16_t nowAt = t.Cursor().start;
  if (!changes.TouchStored()) {
    if (was.start == nowAt) return !(wasLine == t.LineText());
    // Each cursor line as stored: the moves changed nothing.
    if (wasLine == t.LineAt(was.start) && t.LineText() == t.LineAt(nowAt)) return false;
    return !SameShown(ShownText(now, was.start, wasLine), ShownText(now, nowAt, t.LineText()));
  }
  std::vector<Byte> stored(now.begin(), now.end());
  changes.ForEachBackward([&](const TextChange& c) {
    if (c.inLine) return;
    const auto at = stored.begin() + (c.at - 1);
    stored.erase(at, at + static_cast<long>(c.inserted.size()));
    stored.insert(stored.begin() + (c.at - 1), c.removed.begin(), c.removed.end());
  });
  return !SameShown(ShownText(stored, was.start, wasLine), ShownText(now, nowAt, t.LineText()));
}

void TakeBack(EditText& t, const TextChanges& changes) {
  changes.ForEachBackward([&](const TextChange& c) { t.TakeBack(c); });
}

void MakeAgain(EditText& t, const TextChanges& changes) {
  changes.ForEach([&](const TextChange& c) { t.MakeAgain(c); });
}

}  // namespace

void UndoHistory::Start(EditorState& e) {
  e.text.ForgetChanges();
  view_ = ViewOf(e);
  done_.clear();
  undone_.clear();
  pending_.clear();
  bytes_ = 0;
  doneSteps_ = undoneSteps_ = 0;
  typingRun_ = false;
}

void UndoHistory::Note(EditorState& e, bool typed) {
  EditText& t = e.text;
  const View view = ViewOf(e);
  const bool joins = typed && typingRun_ && doneSteps_ > 0 && LastSeenStep().typed;
  // A run begins where the cursor stood before its first key, even when
  // that key changed nothing (a character typed over itself).
  if (typed && !typingRun_) runStart_ = view_;
  typingRun_ = typed;
  TextChanges changes = t.TakeChanges();
  if (ShownChanged(t, changes, view_.cursor)) {
    Step step;
    if (joins) {
      // The run's step and this key's become one step from where it began,
      // with what changed unseen between them (after an undo) in its place.
      std::vector<Step> since;
      while (!done_.back().seen) {
        since.push_back(std::move(done_.back()));
        done_.pop_back();
      }
      step = std::move(done_.back());
      done_.pop_back();
      bytes_ -= step.Bytes();
      --doneSteps_;
      for (size_t i = since.size(); i > 0; --i) {
        bytes_ -= since[i - 1].Bytes();
        step.changes.Append(since[i - 1].changes);
      }
      step.changes.Append(pending_);
      pending_.clear();
      step.changes.Append(changes);
    } else {
      step.changes = std::move(changes);
      step.before = typed ? runStart_ : view_;
      step.typed = typed;
    }
    step.after = view;
    step.changes.ShrinkToFit();
    Push(std::move(step));
  } else if (!undone_.empty()) {
    pending_.Append(changes);
  } else if (!done_.empty()) {
    // Moves after the latest change belong to it: redo comes back to where
    // the user was when undoing began.
    Step& last = done_.back();
    bytes_ -= last.Bytes();
    last.changes.Append(changes);
    last.changes.ShrinkToFit();
    last.after = view;
    bytes_ += last.Bytes();
  }
  // With no step at all, the history begins after the changes.
  view_ = view;
}

const UndoHistory::Step& UndoHistory::LastSeenStep() const {
  auto step = done_.rbegin();
  while (!step->seen) ++step;
  return *step;
}

void UndoHistory::Push(Step step) {
  for (const Step& s : undone_) bytes_ -= s.Bytes();
  undone_.clear();
  undoneSteps_ = 0;
  if (!pending_.empty()) {
    // What the moves after an undo changed stays under the new step.
    if (!done_.empty()) {
      Step moves;
      moves.changes = std::move(pending_);
      moves.changes.ShrinkToFit();
      moves.seen = false;
      bytes_ += moves.Bytes();
      done_.push_back(std::move(moves));
    }
    pending_.clear();
  }
  const size_t size = step.Bytes();
  if (size > kCapacity) {
    done_.clear();
    bytes_ = 0;
    doneSteps_ = 0;
    return;
  }
  while (bytes_ + size > kCapacity && !done_.empty()) {
    bytes_ -= done_.front().Bytes();
    if (done_.front().seen) --doneSteps_;
    done_.pop_front();
  }
  bytes_ += size;
  ++doneSteps_;
  done_.push_back(std::move(step));
}

void UndoHistory::TakeBackPending(EditText& t) {
  pending_.Append(t.TakeChanges());
  TakeBack(t, pending_);
  pending_.clear();
}

bool UndoHistory::Undo(EditorState& e) {
  if (doneSteps_ == 0) return false;
  EditText& t = e.text;
  TakeBackPending(t);
  for (;;) {
    Step step = std::move(done_.back());
    done_.pop_back();
    TakeBack(t, step.changes);
    const bool seen = step.seen;
    if (seen) {
      --doneSteps_;
      ++undoneSteps_;
      Restore(e, step.before);
    }
    undone_.push_back(std::move(step));
    if (seen) return true;
  }
}

bool UndoHistory::Redo(EditorState& e) {
  if (undoneSteps_ == 0) return false;
  EditText& t = e.text;
  TakeBackPending(t);
  for (;;) {
    Step step = std::move(undone_.back());
    undone_.pop_back();
    MakeAgain(t, step.changes);
    const bool seen = step.seen;
    if (seen) {
      --undoneSteps_;
      ++doneSteps_;
      Restore(e, step.after);
    }
    done_.push_back(std::move(step));
    if (seen) return true;
  }
}

void UndoHistory::Restore(EditorState& e, const View& view) {
  EditText& t = e.text;
  t.SetCursor(view.cursor);
  t.MarkBlock(view.blockBegin, view.blockEnd);
  t.SetTop(view.top);
  e.CursorColumn = view.cursorColumn;
  e.FirstShownColumn = view.firstShownColumn;
  t.KeepLineLength();
  t.SetLineChanged(view.lineChanged);
  view_ = view;
  typingRun_ = false;
}

}  // namespace pt
