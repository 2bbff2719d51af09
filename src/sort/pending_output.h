#pragma once
// Stand-in for the converters' output side until it lands here; removed then.
#include <optional>

#include "console/console.h"

namespace pt {

inline constexpr uint32_t FileSizeLimit = 24000;
inline constexpr int32_t MinimumFreeSpace = 30000;
inline constexpr uint32_t ConvertBufferSize = 13839;
inline constexpr int LastFileNumber = 255;

void WipeRow(Program& p);
bool EnsureFreeSpace(Program& p, const Text& targetDirectory,
                     const std::optional<Text>& progressText, bool clearBeforePrompt);
bool UserInterrupted(Program& p);

}  // namespace pt
