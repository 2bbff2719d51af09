// Making bytes read from a file into the editor's well-formed lines.
//
// Every line end of the data (CR LF, a lone CR, a lone LF) becomes one CR LF,
// a line longer than MaxLineLength is broken after its MaxLineLength-th
// character, and the codes 0, 7 and 8 become spaces; nothing is lost. The two
// spare bytes after the data close its last line; data that already ends with
// CR LF therefore gets one more, empty, line, while a lone CR or LF at its end
// is completed by them.
#include <algorithm>
#include <cstring>

#include "editor/edit_text.h"
#include "platform/ascii.h"

namespace pt {

namespace {

bool IsLineEndByte(Byte b) { return b == kCr || b == kLf; }

Byte Conformed(Byte b) { return (b == 0 || b == kBel || b == kBs) ? Byte(' ') : b; }

struct ConformPlan {
  int32_t outputSize;   // bytes of the conformed lines
  int32_t growth;       // outputSize minus the data and its two spare bytes
  bool closingLineEnd;  // the spare bytes become a line end of their own
};

ConformPlan PlanConform(const Byte* data, uint32_t size) {
  int32_t added = 0;
  uint32_t lineLength = 0;
  auto endLine = [&] {
    if (lineLength > 0) added += 2 * static_cast<int32_t>((lineLength - 1) / MaxLineLength);
    lineLength = 0;
  };
  for (uint32_t i = 0; i < size; ++i) {
    const Byte b = data[i];
    if (b == kCr && i + 1 < size && data[i + 1] == kLf) {
      endLine();
      ++i;
    } else if (IsLineEndByte(b)) {
      endLine();
      ++added;  // a lone CR or LF becomes two bytes
    } else {
      ++lineLength;
    }
  }
  endLine();
  const bool endsWithLoneLineEnd =
      size > 0 &&
      (data[size - 1] == kCr || (data[size - 1] == kLf && !(size > 1 && data[size - 2] == kCr)));
  ConformPlan plan;
  plan.closingLineEnd = !endsWithLoneLineEnd;
  plan.outputSize = static_cast<int32_t>(size) + added + (plan.closingLineEnd ? 2 : 0);
  plan.growth = plan.outputSize - static_cast<int32_t>(size) - 2;
  return plan;
}

// Rewrites the data from its end backwards, so that every byte is read
// before the growing output can reach it.
void WriteConformedBackwards(Byte* buffer, int first, int size, const ConformPlan& plan) {
  int w = first + plan.outputSize - 1;
  auto putLineEnd = [&] {
    buffer[w--] = kLf;
    buffer[w--] = kCr;
  };
  if (plan.closingLineEnd) putLineEnd();
  int r = first + size - 1;
  while (r >= first) {
    const Byte b = buffer[r];
    if (b == kLf) {
      r -= (r > first && buffer[r - 1] == kCr) ? 2 : 1;
      putLineEnd();
    } else if (b == kCr) {
      --r;
      putLineEnd();
    } else {
      int start = r;
      while (start > first && !IsLineEndByte(buffer[start - 1])) --start;
      for (int j = r - start; j >= 0; --j) {
        buffer[w--] = Conformed(buffer[start + j]);
        if (j > 0 && j % MaxLineLength == 0) putLineEnd();
      }
      r = start - 1;
    }
  }
}

}  // namespace

uint32_t ConformedGrowth(const Byte* data, uint32_t size) {
  return static_cast<uint32_t>(std::max(0, PlanConform(data, size).growth));
}

uint16_t EditText::ConformText(uint16_t first, uint16_t last) {
  const int size = last - first - 1;
  const ConformPlan plan = PlanConform(&bytes_[first], static_cast<uint32_t>(size));
  // The text after the stretch, end marker included, moves by the growth.
  auto moveTail = [&] {
    std::memmove(&bytes_[last + 1 + plan.growth], &bytes_[last + 1], end_ - last);
    end_ = static_cast<uint16_t>(end_ + plan.growth);
  };
  if (plan.growth > 0) moveTail();
  WriteConformedBackwards(bytes_.data(), first, size, plan);
  if (plan.growth < 0) moveTail();
  return static_cast<uint16_t>(first + plan.outputSize - 1);
}

}  // namespace pt
