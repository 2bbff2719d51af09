#include "platform/host/cp437.h"
#include "platform/host/host_platform.h"

namespace pt {

Text HostArgument(const char* argument) { return Text(Utf8ToCp437(argument)); }

}  // namespace pt
