// Any file loaded into the editor's text: the text stays well formed and
// keeps every byte that is not a line end or an excluded code.
#include <cstdlib>
#include <cstring>

#include "editor/text_model.h"
#include "platform/headless/headless_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static pt::HeadlessPlatform platform;
  static pt::Program p(platform);
  if (size > pt::MaxLoadSize) size = pt::MaxLoadSize;
  const uint32_t growth = pt::ConformedGrowth(data, static_cast<uint32_t>(size));
  if (size + 3 + growth > static_cast<size_t>(pt::BufferLimit)) return 0;  // refused before loading
  pt::EditorState& e = p.editor;
  p.TextBuffer[0] = 10;
  if (size > 0) std::memcpy(p.TextBuffer.data() + 1, data, size);
  e.TextEnd = static_cast<uint16_t>(size + 3);
  p.TextBuffer[e.TextEnd] = 26;
  pt::ConformText(p, 1, static_cast<uint16_t>(size + 2));
  // Well formed: lines of at most 253 characters, each ended by CR LF.
  size_t kept = 0;
  int lineLength = 0;
  if (p.TextBuffer[0] != 10 || p.TextBuffer[e.TextEnd] != 26) std::abort();
  if (p.TextBuffer[e.TextEnd - 2] != 13 || p.TextBuffer[e.TextEnd - 1] != 10) std::abort();
  for (int i = 1; i < e.TextEnd; ++i) {
    const uint8_t b = p.TextBuffer[i];
    if (b == 13) {
      if (p.TextBuffer[i + 1] != 10) std::abort();
      ++i;
      lineLength = 0;
      continue;
    }
    if (b == 10 || b == 0 || b == 7 || b == 8) std::abort();
    if (++lineLength > pt::MaxLineLength) std::abort();
    ++kept;
  }
  size_t expected = 0;
  for (size_t i = 0; i < size; ++i) expected += data[i] != 13 && data[i] != 10;
  if (kept != expected) std::abort();
  return 0;
}
