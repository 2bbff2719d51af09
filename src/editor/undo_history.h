#pragma once
// Undo and redo of the changes to the text. The history keeps, for each
// change, the stretch of the text that differed (as the user sees it: the
// cursor line as LineText holds it) and the markers, the cursor, the window
// and the columns before and after it. It lives apart from the program's
// memory pool and from the text, so it never changes a room check.
//
// The check after each key looks only where something can have changed:
// the stretch the text's primitives report and the cursor line, so typing
// costs the same on a long text as on a short one.
#include <cstddef>
#include <deque>
#include <vector>

#include "editor/edit_text.h"

namespace pt {

struct EditorState;

class UndoHistory {
 public:
  // At most this many bytes of steps; the oldest go first.
  static constexpr size_t kCapacity = size_t{1} << 20;

  // A new history that starts from the text as it is.
  void Start(EditorState& e);
  // After a command: a change of the text since the last note becomes a
  // step. A typed character joins the step of the characters typed just
  // before it.
  void Note(EditorState& e, bool typed);
  // Puts the text as it was before (after) the last step undone or redone;
  // false when there is none.
  bool Undo(EditorState& e);
  bool Redo(EditorState& e);

  size_t Bytes() const { return bytes_; }
  size_t UndoSteps() const { return done_.size(); }

  // What a step puts back besides the bytes.
  struct View {
    Mark cursor, blockBegin, blockEnd;
    uint16_t top = 1;
    uint8_t cursorColumn = 1, firstShownColumn = 1;
    Text lineText;
    bool lineChanged = false;
    Text storedLine;  // the cursor line as the text stores it
  };

  // What a step keeps of a view, small enough that a typed character costs
  // a step of some eighty bytes: the cursor line is read back from the text
  // as shown (its length is kept), and the stored line kept as what it does
  // not have alike with it at its start and its end (the middle's bytes are
  // in the step's bytes).
  struct StepView {
    Mark cursor, blockBegin, blockEnd;
    uint16_t top = 1;
    uint8_t cursorColumn = 1, firstShownColumn = 1;
    uint8_t lineLength = 0;
    uint8_t storedHead = 0, storedTail = 0, storedMiddle = 0;
    bool lineChanged = false;
  };

 private:
  // One step: the stretch at `at` before and after it, then the middles of
  // the stored lines of its two views, all in one block of bytes.
  struct Step {
    uint32_t at = 0;  // where the stretch begins in the text as shown
    uint16_t beforeLength = 0, afterLength = 0;
    std::vector<Byte> bytes;
    StepView viewBefore, viewAfter;
    bool typed = false;
    size_t Bytes() const;
    std::vector<Byte> Before() const { return Part(0, beforeLength); }
    std::vector<Byte> After() const { return Part(beforeLength, afterLength); }
    std::vector<Byte> Part(size_t from, size_t count) const {
      return std::vector<Byte>(bytes.begin() + static_cast<long>(from),
                               bytes.begin() + static_cast<long>(from + count));
    }
    // Sets the stretches and the two views (as they were or are shown).
    void Keep(const std::vector<Byte>& before, const std::vector<Byte>& after, const View& was,
              const View& now);
    // The same with the view before as first kept by another step (whose
    // text as shown before it is this one's).
    void Keep(const std::vector<Byte>& before, const std::vector<Byte>& after, const Step& first,
              const View& now);
    // The view after the step becomes now (the moves made after it).
    void KeepViewAfter(const View& now);
    // The view before (after) the step, its cursor line read from the text
    // as then shown.
    View ViewBefore(const std::vector<Byte>& shown) const;
    View ViewAfter(const std::vector<Byte>& shown) const;
  };

  void Push(Step step);
  // The text as the last note saw it shown.
  std::vector<Byte> Shown() const;
  void Restore(EditorState& e, const std::vector<Byte>& shown, const View& view);

  // The text as the last note saw it stored, and view_.lineText in place of
  // its cursor line (view_.storedLine) is the text as it was shown.
  std::vector<Byte> stored_;
  View view_;
  View runStart_;  // the view before the typed run now going on
  std::deque<Step> done_;
  std::vector<Step> undone_;
  size_t bytes_ = 0;
  bool typingRun_ = false;
};

}  // namespace pt
