// Any address file line: every field and address line stays within its width.
#include <cstdlib>
#include <string>

#include "mailer/mailer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const pt::Text line(std::string(reinterpret_cast<const char*>(data), size));
  for (int n = 0; n <= 20; ++n)
    if (pt::GetField(line, n).size() > pt::FieldWidth) std::abort();
  for (const pt::Text& l : pt::AssembleAddress(line))
    if (l.size() > pt::FieldWidth) std::abort();
  if (pt::EncodeField(line).empty()) std::abort();
  return 0;
}
