// Any bytes as a packed text: the decoder stays inside its limit and always
// ends with the end marker.
#include <cstdlib>

#include "packed/packed.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<pt::Byte> decoded = pt::DecodePackedText(pt::PackedText{data, size});
  if (decoded.empty() || decoded.size() > static_cast<size_t>(pt::kDecodedTextLimit) ||
      decoded.back() != 26)
    std::abort();
  return 0;
}
