#pragma once
// Undo and redo of the changes to the text. The text records each change of
// its bytes and of LineText as it makes it; after each key the history makes
// the key's changes a step when they changed the text as the user sees it
// (the cursor line as LineText holds it), and keeps with them the markers,
// the cursor, the window and the columns before and after. Undo takes a
// step's changes back, last first; redo makes them again. The history lives
// apart from the program's memory pool and from the text, so it never
// changes a room check.
//
// "Saved" is a point of it: the state of the stored bytes when the text was
// last started, loaded or saved. There the text is unchanged; elsewhere it
// is unchanged when its bytes are those of the saved text, which the history
// gives back by taking back or making again the changes in between.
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

  // The text as it now stands, its cursor line written back, is the saved
  // one. A new history keeps the point.
  void MarkSaved(const EditText& t);
  // Whether the text as ^KS would write it differs from the saved one.
  bool ChangedSinceSaved(const EditText& t) const;
  // The same from what is known without building anything, for a crash's
  // handler: the saved point, or the stored bytes found alike at the last
  // note. A text changed back in another way counts as changed.
  bool MayHaveChangedSinceSaved(const EditText& t) const;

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

  void Push(const EditText& t, Step step);
  // The latest step the user sees; there must be one.
  const Step& LastSeenStep() const;
  // That step taken off, to join this key's changes as one step from where
  // the typed run began, with the changes made since.
  Step TakeRunStep();
  // The changes not yet in a step, taken back.
  void TakeBackPending(EditText& t);
  void Restore(EditorState& e, const View& view);
  // Undo (back) or redo: steps from one side to the other up to the first
  // the user sees, their changes taken back or made again.
  template <class From, class To>
  bool Replay(EditorState& e, From& from, To& to, size_t& fromSteps, size_t& toSteps, bool back);
  // The stored bytes at the saved point, with the end marker; false when the
  // history no longer reaches it. extra: changes made last that are in no
  // step yet.
  bool SavedText(const EditText& t, std::vector<Byte>& saved,
                 const TextChanges* extra = nullptr) const;
  // Before changes leave the history: the saved text kept as its bytes.
  void KeepSavedText(const EditText& t, const TextChanges* extra = nullptr);
  // Notes whether the stored bytes are the saved ones, after they changed.
  void CompareWithSaved(const EditText& t);

  View view_;      // as at the last note
  View runStart_;  // the view before the typed run now going on
  std::deque<Step> done_;
  std::vector<Step> undone_;
  // Changes made since the last undo or redo that the user does not see.
  TextChanges pending_;
  size_t bytes_ = 0;
  size_t doneSteps_ = 0, undoneSteps_ = 0;  // the steps the user sees
  bool typingRun_ = false;
  uint32_t savedState_ = 0;
  uint16_t savedEnd_ = 3;
  // Once the history may no longer reach the saved point, its bytes (empty
  // when it was out of reach already).
  bool savedKept_ = false;
  std::vector<Byte> savedBytes_;
  // The stored bytes in state alikeState_ are (storedAlike_) the saved ones.
  uint32_t alikeState_ = 0;
  bool storedAlike_ = true;
};

}  // namespace pt
