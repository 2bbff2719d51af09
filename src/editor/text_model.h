#pragma once
// The editor's text: the lines stored in TextBuffer, the cursor line's
// working copy LineText and the block markers. Nothing here writes on the
// screen; what the screen must show is returned.
#include "program.h"

namespace pt {

inline constexpr int MaxLoadSize = 60000;
inline constexpr int MaxLineLength = 253;
// Columns of a line the window shows, from FirstShownColumn.
inline constexpr int ShownColumns = 79;

// The empty text: the sentinel at 0, one empty line and the end marker;
// every text, find and replace field emptied and the state reset.
void ClearText(Program& p);
// The text ends at position at with one empty line: CR LF and the end
// marker there, TextEnd on the marker.
void EndTextWithEmptyLine(Program& p, uint16_t at);
void ResetEditState(Program& p);
void ResetColumn(Program& p);

Text LineAt(const Program& p, uint16_t lineStart);
inline Byte* TextAt(Program& p, uint32_t position) { return p.TextBuffer.data() + position; }
void TrimLineText(Program& p);
// The character at position column of LineText; past its end a space.
Byte CharAt(const Program& p, int column);
// FirstShownColumn for a cursor column that may lie right of the window:
// the cursor then stands in its last column.
void BringCursorColumnIntoView(EditorState& e);
void NextLine(const Program& p, uint16_t& position);
void PreviousLine(const Program& p, uint16_t& position);
// Makes the following line the cursor line (CurLineStart and CurLineNo
// only); false at the last line.
bool StepCursorLineDown(Program& p);
void DeleteCurrentLine(Program& p);

struct CommitResult {
  bool stored = true;        // false: the line does not fit in the free bytes
  bool cursorMoved = false;  // the trimmed end took the cursor back to it
};
// Writes LineText back over the cursor line when LineChanged is set; either
// way LineChanged ends cleared. The cursor column never stays past the end
// of a line the trim shortened (FirstShownColumn follows it).
CommitResult StoreLineText(Program& p);

// Both markers set.
bool BlockMarked(const Program& p);
// The cursor line is one of the marked block's lines.
bool CursorInMarkedBlock(const Program& p);
// The line feed that ends the line starting at lineStart.
uint16_t LineLast(const Program& p, uint16_t lineStart);
// The line feed that ends the BlockEnd line.
uint16_t BlockLast(const Program& p);

// Makes TextBuffer[first..last] (just read from a file, plus two spare bytes
// at its end) into well-formed lines: CR LF, a lone CR and a lone LF each
// become one line end, a line longer than MaxLineLength is broken after its
// MaxLineLength-th character, 0, 7 and 8 become spaces. The text after the
// stretch moves with the growth (TextEnd too). Data ending with CR LF gets one
// more, empty, line; a lone CR or LF at its end is completed by the spare
// bytes. Needs ConformedGrowth(first, last) more bytes of room above TextEnd
// (without it, it falls back to cutting in place and loses characters).
// Returns the position of the line feed that ends the stretch's last line.
uint16_t ConformText(Program& p, uint16_t first, uint16_t last);
// How many bytes ConformText adds to the stretch [first, last].
uint32_t ConformedGrowth(const Program& p, uint16_t first, uint16_t last);
// Same, for data not yet in TextBuffer (the data only, without spare bytes).
uint32_t ConformedGrowth(const Byte* data, uint32_t size);

}  // namespace pt
