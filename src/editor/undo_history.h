#pragma once
// Undo and redo of the changes to the text. The text records each change of
// its bytes and of LineText as it makes it; after each key the history makes
// the key's changes a step when they changed the text as the user sees it
// (the cursor line as LineText holds it), and keeps with them the markers,
// the cursor, the window and the columns before and after. Undo takes a
// step's changes back, last first; redo makes them again. The history lives
// apart from the program's memory pool and from the text, so it never
// changes a room check.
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
  // After a command: the text's changes since the last note become a step
  // when the user sees them. A typed character joins the step of the
  // characters typed just before it.
  void Note(EditorState& e, bool typed);
  // Puts the text as it was before (after) the last step undone or redone;
  // false when there is none.
  bool Undo(EditorState& e);
  bool Redo(EditorState& e);

  size_t Bytes() const { return bytes_; }
  size_t UndoSteps() const { return doneSteps_; }

  // What a step puts back besides the text and LineText.
  struct View {
    Mark cursor, blockBegin, blockEnd;
    uint16_t top = 1;
    uint8_t cursorColumn = 1, firstShownColumn = 1;
    bool lineChanged = false;
  };

 private:
  struct Step {
    TextChanges changes;
    View before, after;
    bool typed = false;
    // False for the changes of moves made after an undo, which the user
    // does not see (a cursor line written back): they are no step of their
    // own, but the steps under them can only be undone after them.
    bool seen = true;
    size_t Bytes() const { return sizeof(Step) + changes.Capacity(); }
  };

  void Push(Step step);
  // The latest step the user sees; there must be one.
  const Step& LastSeenStep() const;
  // The changes not yet in a step, taken back.
  void TakeBackPending(EditText& t);
  void Restore(EditorState& e, const View& view);

  View view_;      // as at the last note
  View runStart_;  // the view before the typed run now going on
  std::deque<Step> done_;
  std::vector<Step> undone_;
  // Changes made since the last undo or redo that the user does not see.
  TextChanges pending_;
  size_t bytes_ = 0;
  size_t doneSteps_ = 0, undoneSteps_ = 0;  // the steps the user sees
  bool typingRun_ = false;
};

}  // namespace pt
