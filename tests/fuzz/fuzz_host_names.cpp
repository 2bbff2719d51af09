// Any host name or path, as UTF-8 or not: its DOS form is code page 437 with
// no lower-case ASCII letter, a path's form is a DOS path on drive C:, and
// every code page 437 byte comes back as itself from its UTF-8 glyph.
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/code_page_437.h"
#include "platform/host/host_paths.h"

namespace {

bool HasLowerAscii(const pt::Text& t) {
  for (int i = 0; i < t.size(); ++i)
    if (t[i] >= 'a' && t[i] <= 'z') return true;
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);

  const pt::Text name = pt::DosNameOf(bytes);
  if (HasLowerAscii(name)) std::abort();
  if (bytes.find('/') == std::string::npos && name.size() > static_cast<int>(size)) std::abort();

  const pt::Text path = pt::DosPathOf("/" + bytes);
  if (path.size() < 3 || path[0] != 'C' || path[1] != ':' || path[2] != '\\') std::abort();
  if (HasLowerAscii(path)) std::abort();
  // Runs of "/" make no empty components. A backslash inside a host name is
  // kept as it is and reads as a separator, so such names are left out.
  if (bytes.find('\\') == std::string::npos)
    for (int i = 1; i < path.size(); ++i)
      if (path[i] == '\\' && path[i - 1] == '\\') std::abort();

  // Read as code page 437 text, the bytes survive a trip through UTF-8.
  if (pt::Utf8ToCp437(pt::Cp437ToUtf8(bytes)) != bytes) std::abort();
  return 0;
}
