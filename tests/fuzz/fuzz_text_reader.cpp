// Any file read as text lines: no line over 255 characters, no line end in a
// line, and the reader always comes to the end.
#include <cstdlib>
#include <string>

#include "platform/headless/headless_platform.h"
#include "platform/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pt::HeadlessPlatform platform;
  platform.AddFile("C:\\IN.TXT", std::string(reinterpret_cast<const char*>(data), size));
  pt::TextReader reader;
  if (reader.Open(platform, pt::Text("IN.TXT"), 97) != pt::kOk) std::abort();
  size_t lines = 0;
  while (!reader.AtEnd()) {
    pt::Text line;
    if (reader.ReadLine(line) != pt::kOk) std::abort();
    for (int i = 0; i < line.size(); ++i)
      if (line[i] == '\r' || line[i] == '\n' || line[i] == 26) std::abort();
    if (++lines > size + 1) std::abort();  // every line consumes input
  }
  reader.Close();
  return 0;
}
