// The shell to the operating system is not built yet: ^Y does nothing.
#include "editor/edit_text.h"

namespace pt {

void ShellToSystem(Program&) {}

}  // namespace pt
