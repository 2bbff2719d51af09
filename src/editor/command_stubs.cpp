// The shell to the operating system is not built yet: ^Y does nothing.
#include "editor/editing_keys.h"

namespace pt {

void ShellToSystem(Program&) {}

}  // namespace pt
