// Placeholder for the shell until it is written; it steps aside as soon as
// its own header appears.
#include "editor/edit_text.h"

namespace pt {

#if !__has_include("editor/shell.h")
void ShellToSystem(Program&) {}
#endif

}  // namespace pt
