// Any bytes as an ASCII list: the conversion comes to its end without a
// crash, leaves the list as it was and writes only numbered address files.
#include "fuzz_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  pt::FuzzConversion(input, "LIST.TXT", "YLIST.TXT\r\rOUT\r\rC19\r\r\r\rY",
                     [](pt::Program& p) { pt::ConvertAsciiList(p); });
  return 0;
}
