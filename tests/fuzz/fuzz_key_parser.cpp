// Any bytes from the terminal, in any pieces and at any pace: every extended
// key brings its scan code, no byte yields more than two keys, and once
// enough time has passed nothing is left waiting.
#include <algorithm>
#include <cstdlib>

#include "platform/host/key_parser.h"

namespace {

size_t TakeAll(pt::KeyParser& parser) {
  size_t keys = 0;
  while (parser.HasKey()) {
    const pt::Byte key = parser.TakeKey();
    ++keys;
    if (key == 0) {
      if (!parser.HasKey()) std::abort();  // an extended key split from its scan code
      parser.TakeKey();
      ++keys;
    }
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  pt::KeyParser parser;
  int64_t now = 0;
  size_t fed = 0, keys = 0;
  // Each piece is led by a byte that gives its length (1-16) and the time
  // that passes after it (0-60 ms), so both time-outs are reached.
  for (size_t i = 0; i < size;) {
    const uint8_t lead = data[i++];
    const size_t piece = std::min<size_t>(lead % 16 + 1, size - i);
    parser.Feed(data + i, piece, now);
    i += piece;
    fed += piece;
    now += (lead >> 4) * 4;
    parser.Settle(now);
    keys += TakeAll(parser);
  }
  now += pt::KeyParser::kUnfinishedMs + 1;
  parser.Settle(now);
  keys += TakeAll(parser);
  if (parser.MsUntilSettle(now) != -1) std::abort();
  if (keys > 2 * fed) std::abort();
  return 0;
}
