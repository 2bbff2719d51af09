#pragma once
// The block commands of the ^K and ^Q prefixes and the file transfers
// between the editor and the disk.
#include "editor/edit_screen.h"

namespace pt {

void SetBlockBegin(EditorSession& s);
void SetBlockEnd(EditorSession& s);
void UnmarkBlock(EditorSession& s);
void CopyBlock(EditorSession& s);
void MoveBlock(EditorSession& s);
void DeleteBlock(EditorSession& s);
void GoToBlockBegin(EditorSession& s);
void GoToBlockEnd(EditorSession& s);

void ReadBlockFromDisk(EditorSession& s);
void WriteBlockToDisk(EditorSession& s);
void LoadFile(EditorSession& s);
void SaveFile(EditorSession& s);

}  // namespace pt
