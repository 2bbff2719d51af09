#pragma once
// The block commands of the ^K and ^Q prefixes and the file transfers
// between the editor and the disk, as the two dispatchers call them.
#include "editor/edit_text.h"

namespace pt {

// The second key of ^K and ^Q; extended keys (first byte 0) are passed over.
Byte ReadSecondKey(Program& p);

// Both markers set.
bool BlockMarked(const Program& p);
// The line feed that ends the line starting at lineStart.
uint16_t LineLast(const Program& p, uint16_t lineStart);
// The line feed that ends the BlockEnd line.
uint16_t BlockLast(const Program& p);
// TopLineStart is CurLineStart stepped back 13 lines, so the cursor line
// shows on CursorRow under the lines before it.
void PutCursorLineOnCursorRow(Program& p);

void SetBlockBegin(Program& p);
void SetBlockEnd(Program& p);
void UnmarkBlock(Program& p);
void CopyBlock(Program& p);
void MoveBlock(Program& p);
void DeleteBlock(Program& p);
void GoToBlockBegin(Program& p);
void GoToBlockEnd(Program& p);

void ReadBlockFromDisk(Program& p);
void WriteBlockToDisk(Program& p);
void LoadFile(Program& p);
void SaveFile(Program& p);

}  // namespace pt
