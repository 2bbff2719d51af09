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

 private:
  struct Step {
    uint32_t at = 0;  // where the stretch begins in the text as shown
    std::vector<Byte> before, after;
    View viewBefore, viewAfter;
    bool typed = false;
    size_t Bytes() const;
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
