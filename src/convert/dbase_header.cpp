#include "convert/dbase_header.h"

#include "platform/ascii.h"

namespace pt {

namespace {

constexpr uint32_t kFirstDescriptor = 32, kDescriptorSize = 32, kLengthOffset = 16;
constexpr Byte kHeaderEndMark = kCr;
constexpr uint32_t kFixedPartSize = 12;  // count, header length and record length

uint16_t Word(const Byte* b) { return static_cast<uint16_t>(b[0] | (b[1] << 8)); }

}  // namespace

bool ReadDbaseHeader(const Byte* bytes, uint32_t bytesRead, DbaseHeader& header) {
  if (bytesRead < kFixedPartSize) return false;
  header.recordCount = Word(bytes + 4);
  header.headerLength = Word(bytes + 8);
  header.recordLength = Word(bytes + 10);
  if (uint32_t{header.headerLength} + 1 > bytesRead) return false;
  if (header.recordLength == 0 || header.recordLength > kDbaseWorkBufferSize) return false;
  if (kFirstDescriptor + kDescriptorSize * kDbaseFieldCount > header.headerLength) return false;
  uint32_t sum = 0;
  for (int k = 0; k < kDbaseFieldCount; ++k) {
    // The length stands at a fixed place in each descriptor, whatever the
    // writer put in the data address before it.
    const Byte* descriptor = bytes + kFirstDescriptor + kDescriptorSize * k;
    if (descriptor[0] == kHeaderEndMark) return false;
    header.fieldLengths[k] = descriptor[kLengthOffset];
    sum += descriptor[kLengthOffset];
  }
  if (sum > uint32_t{header.recordLength} - 1) return false;
  header.skipLength = header.recordLength - sum;
  return true;
}

}  // namespace pt
