// Any bytes as a dBase file, raw or behind a sound header of 21 fields whose
// lengths come from the input: a clear report or a conversion, never a crash
// or a read outside the buffer; the file is left as it was.
#include "fuzz_conversion.h"

namespace {

std::string HeaderFor(const uint8_t* data, size_t size) {
  std::string h(32 + 32 * 21 + 1, '\0');
  unsigned sum = 0;
  for (int k = 0; k < 21; ++k) {
    const unsigned length = size > static_cast<size_t>(k + 1) ? data[k + 1] % 40 : 1;
    h[32 + 32 * k] = 'F';
    h[32 + 32 * k + 11] = 'C';
    h[32 + 32 * k + 16] = static_cast<char>(length);
    sum += length;
  }
  const unsigned record = sum + 1 + (size > 0 ? data[0] % 8 : 0);
  h[4] = 3;
  h[8] = static_cast<char>(h.size() & 0xFF);
  h[9] = static_cast<char>(h.size() >> 8);
  h[10] = static_cast<char>(record & 0xFF);
  h[11] = static_cast<char>(record >> 8);
  h.back() = 13;
  return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  if (size > 0 && data[0] % 2 == 0) input = HeaderFor(data, size) + input;
  pt::FuzzConversion(input, "IN.DBF", "YIN.DBF\r\rOUT\r\rC ",
                     [](pt::Program& p) { pt::ConvertDbaseFile(p); });
  return 0;
}
