// Any address file line: every field and address line stays within its width.
#include <cstdlib>
#include <string>

#include "mailer/mailer.h"
#include "platform/headless/headless_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One program serves all inputs, so state from earlier ones stays in it; the record line is
  // therefore set anew before each assembly.
  static pt::HeadlessPlatform platform;
  static pt::Program p(platform);
  const pt::Text line(std::string(reinterpret_cast<const char*>(data), size));
  for (int n = 0; n <= 20; ++n)
    if (pt::GetField(line, n).size() > pt::FieldWidth) std::abort();
  MailerOf(p).CurrentRecordLine = line;
  pt::AssembleAddress(p);
  for (const pt::Text& l : MailerOf(p).AddressLines)
    if (l.size() > pt::FieldWidth) std::abort();
  // Even an empty line must encode to at least one character.
  if (pt::EncodeField(line).empty()) std::abort();
  return 0;
}
