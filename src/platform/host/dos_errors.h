#pragma once
// The DOS result code for a host error number.
#include "platform/platform.h"

namespace pt {

Byte DosCodeOf(int error);

}  // namespace pt
