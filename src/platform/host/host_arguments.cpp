#include "platform/code_page_437.h"
#include "platform/host/host_platform.h"

namespace pt {

Text HostArgument(const char* argument) {
  const std::string converted = Utf8ToCp437(argument);
  Text text(converted);
  // A name that does not fit is never cut into another name: its last
  // character becomes one no path can hold, so every use of it is refused
  // as a path not found, before anything is created.
  if (converted.size() > static_cast<size_t>(text.max())) text[text.size() - 1] = 0;
  return text;
}

}  // namespace pt
