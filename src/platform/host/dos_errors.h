#pragma once
// The DOS result code for a host error number.
#include "platform/platform.h"

namespace pt {

Byte DosCodeOf(int error);

// A general failure, for host errors DOS has no better word for.
inline constexpr Byte kGeneralFailure = 31;

}  // namespace pt
