// Any bytes as a CSV file through option C: the keys answer every question
// a run can ask (the century when a date column is mapped, Y at the mapping
// screen, a key at the closing notice); the run comes to its end without a
// crash, leaves the file as it was and writes only numbered address files.
#include "fuzz_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  pt::FuzzConversion(input, "LIST.CSV", "YLIST.CSV\r\rOUT\r\rC19\r\rY ",
                     [](pt::Program& p) { pt::ConvertAsciiList(p); });
  return 0;
}
