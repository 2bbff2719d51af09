// The steps of the history: the text's own record of its changes, grouped
// by the keys that made them.
#include "editor/undo_history.h"

#include <algorithm>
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

// Positions from 1, as in the text.
void PlayOn(std::vector<Byte>& bytes, const TextChange& c, bool back) {
  const std::span<const Byte> from = back ? c.inserted : c.removed;
  const std::span<const Byte> to = back ? c.removed : c.inserted;
  const auto at = bytes.begin() + (c.at - 1);
  bytes.erase(at, at + static_cast<long>(from.size()));
  bytes.insert(bytes.begin() + (c.at - 1), to.begin(), to.end());
}

// Whether the text as ^KS writes it has exactly these bytes.
bool SavedFormIs(const EditText& t, const std::vector<Byte>& bytes) {
  size_t at = 0;
  for (const ByteRun& piece : t.AsSaved()) {
    if (piece.count > bytes.size() - at ||
        !std::equal(piece.bytes, piece.bytes + piece.count, bytes.begin() + static_cast<long>(at)))
      return false;
    at += piece.count;
  }
  return at == bytes.size();
}

// Whether the cursor line's working copy, as ^KS writes it, is the line
// stored.
bool LineAsStored(const EditText& t) {
  if (!t.LineChanged()) return true;
  const ByteRun line = t.AsSaved()[1];
  const uint16_t start = t.Cursor().start;
  return line.count == static_cast<uint32_t>(t.LineEndAt(start) - start) &&
         std::equal(line.bytes, line.bytes + line.count, t.Data(start));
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
    if (!c.inLine) PlayOn(stored, c, true);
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
  if (e.text.StoredState() != savedState_) KeepSavedText(e.text);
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
  const bool storedChanged = changes.TouchStored();
  if (ShownChanged(t, changes, view_.cursor)) {
    Step step;
    if (joins) {
      step = TakeRunStep();
      step.changes.Append(changes);
    } else {
      step.changes = std::move(changes);
      step.before = typed ? runStart_ : view_;
      step.typed = typed;
    }
    step.after = view;
    step.changes.ShrinkToFit();
    Push(t, std::move(step));
  } else if (undone_.empty() && !done_.empty()) {
    // Moves after the latest change belong to it: redo comes back to where
    // the user was when undoing began.
    Step& last = done_.back();
    bytes_ -= last.Bytes();
    last.changes.Append(changes);
    last.changes.ShrinkToFit();
    last.after = view;
    bytes_ += last.Bytes();
  } else {
    pending_.Append(changes);
  }
  view_ = view;
  if (storedChanged) CompareWithSaved(t);
}

UndoHistory::Step UndoHistory::TakeRunStep() {
  // What changed unseen after it (after an undo) stays in its place.
  std::vector<Step> since;
  while (!done_.back().seen) {
    since.push_back(std::move(done_.back()));
    done_.pop_back();
  }
  Step step = std::move(done_.back());
  done_.pop_back();
  bytes_ -= step.Bytes();
  --doneSteps_;
  for (size_t i = since.size(); i > 0; --i) {
    bytes_ -= since[i - 1].Bytes();
    step.changes.Append(since[i - 1].changes);
  }
  step.changes.Append(pending_);
  pending_.clear();
  return step;
}

const UndoHistory::Step& UndoHistory::LastSeenStep() const {
  auto step = done_.rbegin();
  while (!step->seen) ++step;
  return *step;
}

void UndoHistory::Push(const EditText& t, Step step) {
  // The undone steps go, and the steps past the bound.
  if (!undone_.empty()) KeepSavedText(t, &step.changes);
  for (const Step& s : undone_) bytes_ -= s.Bytes();
  undone_.clear();
  undoneSteps_ = 0;
  if (!pending_.empty()) {
    // What the moves after an undo changed stays under the new step.
    Step moves;
    moves.changes = std::move(pending_);
    moves.changes.ShrinkToFit();
    moves.seen = false;
    bytes_ += moves.Bytes();
    done_.push_back(std::move(moves));
    pending_.clear();
  }
  const size_t size = step.Bytes();
  if (size > kCapacity) {
    KeepSavedText(t, &step.changes);
    done_.clear();
    bytes_ = 0;
    doneSteps_ = 0;
    return;
  }
  if (bytes_ + size > kCapacity && !done_.empty()) KeepSavedText(t, &step.changes);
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
  if (!pending_.empty() || !t.Changes().empty()) KeepSavedText(t);
  pending_.Append(t.TakeChanges());
  TakeBack(t, pending_);
  pending_.clear();
}

bool UndoHistory::Undo(EditorState& e) {
  return doneSteps_ > 0 && Replay(e, done_, undone_, doneSteps_, undoneSteps_, true);
}

bool UndoHistory::Redo(EditorState& e) {
  return undoneSteps_ > 0 && Replay(e, undone_, done_, undoneSteps_, doneSteps_, false);
}

template <class From, class To>
bool UndoHistory::Replay(EditorState& e, From& from, To& to, size_t& fromSteps, size_t& toSteps,
                         bool back) {
  EditText& t = e.text;
  TakeBackPending(t);
  // The unseen changes on the way first, then the step the user sees.
  for (;;) {
    Step step = std::move(from.back());
    from.pop_back();
    if (back) {
      TakeBack(t, step.changes);
    } else {
      MakeAgain(t, step.changes);
    }
    const bool seen = step.seen;
    if (seen) {
      --fromSteps;
      ++toSteps;
      Restore(e, back ? step.before : step.after);
      CompareWithSaved(t);
    }
    to.push_back(std::move(step));
    if (seen) return true;
  }
}

void UndoHistory::MarkSaved(const EditText& t) {
  savedState_ = alikeState_ = t.StoredState();
  savedEnd_ = t.End();
  storedAlike_ = true;
  savedKept_ = false;
  savedBytes_.clear();
  savedBytes_.shrink_to_fit();
}

bool UndoHistory::ChangedSinceSaved(const EditText& t) const {
  if (t.StoredState() == savedState_) return !LineAsStored(t);
  if (savedKept_) return savedBytes_.empty() || !SavedFormIs(t, savedBytes_);
  std::vector<Byte> saved;
  return !SavedText(t, saved) || !SavedFormIs(t, saved);
}

void UndoHistory::KeepSavedText(const EditText& t, const TextChanges* extra) {
  if (savedKept_) return;
  savedKept_ = true;
  if (!SavedText(t, savedBytes_, extra)) savedBytes_.clear();
}

bool UndoHistory::MayHaveChangedSinceSaved(const EditText& t) const {
  const bool storedAlike =
      t.StoredState() == savedState_ || (t.StoredState() == alikeState_ && storedAlike_);
  return !storedAlike || !LineAsStored(t);
}

void UndoHistory::CompareWithSaved(const EditText& t) {
  alikeState_ = t.StoredState();
  if (alikeState_ == savedState_ || t.End() != savedEnd_) {
    storedAlike_ = alikeState_ == savedState_;
    return;
  }
  std::vector<Byte> saved;
  const std::vector<Byte>* bytes = &savedBytes_;
  if (!savedKept_) bytes = SavedText(t, saved) ? &saved : nullptr;
  storedAlike_ = bytes != nullptr && bytes->size() == t.End() &&
                 std::equal(bytes->begin(), bytes->end(), t.Data(1));
}

bool UndoHistory::SavedText(const EditText& t, std::vector<Byte>& saved,
                            const TextChanges* extra) const {
  uint32_t state = 0;
  bool lost = false;
  const auto play = [&](const TextChange& c, bool back) {
    if (c.inLine || lost || state == savedState_) return;
    if ((back ? c.state : c.stateBefore) != state) {
      lost = true;
      return;
    }
    PlayOn(saved, c, back);
    state = back ? c.stateBefore : c.state;
  };
  const auto takeBack = [&](const TextChanges& changes) {
    changes.ForEachBackward([&](const TextChange& c) { play(c, true); });
  };
  // From the text as it stands to where the last undo or redo left it.
  const auto fromHere = [&] {
    saved.assign(t.Data(1), t.Data(t.End()));
    state = t.StoredState();
    lost = false;
    if (extra != nullptr) takeBack(*extra);
    takeBack(t.Changes());
    takeBack(pending_);
  };
  fromHere();
  for (auto step = done_.rbegin(); step != done_.rend() && state != savedState_ && !lost; ++step)
    takeBack(step->changes);
  if (state != savedState_) {
    fromHere();
    for (auto step = undone_.rbegin(); step != undone_.rend() && state != savedState_ && !lost;
         ++step)
      step->changes.ForEach([&](const TextChange& c) { play(c, false); });
  }
  if (state != savedState_ || lost) return false;
  saved.push_back(kEndOfFileMark);
  return true;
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
