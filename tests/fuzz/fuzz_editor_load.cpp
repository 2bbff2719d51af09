// Any file loaded into the editor's text: the text stays well formed and
// keeps every byte that is not a line end or an excluded code.
#include <cstdlib>
#include <cstring>

#include "editor/edit_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > pt::MaxLoadSize) size = pt::MaxLoadSize;
  const uint32_t growth = pt::ConformedGrowth(data, static_cast<uint32_t>(size));
  if (size + 3 + growth > static_cast<size_t>(pt::BufferLimit)) return 0;  // refused before loading
  static pt::EditText text;
  if (!text.LoadFileBytes(data, static_cast<uint32_t>(size))) std::abort();
  text.ForgetChanges();  // no history takes them here
  // Well formed: lines of at most 253 characters, each ended by CR LF.
  size_t kept = 0;
  int lineLength = 0;
  uint32_t lines = 0;
  if (text[0] != 10 || text[text.End()] != 26) std::abort();
  if (text[text.End() - 2] != 13 || text[text.End() - 1] != 10) std::abort();
  for (int i = 1; i < text.End(); ++i) {
    const uint8_t b = text[i];
    if (b == 13) {
      if (text[i + 1] != 10) std::abort();
      ++i;
      ++lines;
      lineLength = 0;
      continue;
    }
    if (b == 10 || b == 0 || b == 7 || b == 8) std::abort();
    if (++lineLength > pt::MaxLineLength) std::abort();
    ++kept;
  }
  if (lines != text.LineCount()) std::abort();
  size_t expected = 0;
  for (size_t i = 0; i < size; ++i) expected += data[i] != 13 && data[i] != 10;
  if (kept != expected) std::abort();
  return 0;
}
