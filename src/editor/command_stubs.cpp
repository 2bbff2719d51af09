// Placeholders for the second-level commands until they are written; each
// steps aside as soon as its own header appears.
#include "editor/edit_text.h"

namespace pt {

#if !__has_include("editor/quick_commands.h")
void RunQuickCommand(Program&) {}
#endif
#if !__has_include("editor/block_commands.h")
void RunBlockCommand(Program&) {}
#endif
#if !__has_include("editor/shell.h")
void ShellToSystem(Program&) {}
#endif

}  // namespace pt
