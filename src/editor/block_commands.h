#pragma once
// The block commands of the ^K and ^Q prefixes and the file transfers
// between the editor and the disk.
#include "editor/edit_screen.h"

namespace pt {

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
