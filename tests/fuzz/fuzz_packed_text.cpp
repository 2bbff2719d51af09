// Any bytes as a packed text: the decoder stays inside the text buffer and
// always ends with the end marker.
#include <cstdlib>

#include "packed/packed.h"
#include "platform/headless/headless_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static pt::HeadlessPlatform platform;
  static pt::Program p(platform);
  const pt::PackedText text{data, size};
  const int last = pt::DecodePackedText(p, text);
  if (last < 1 || last > pt::BufferLimit || p.TextBuffer[last] != 26) std::abort();
  return 0;
}
