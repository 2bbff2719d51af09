#pragma once
// The header of a dBase III data file as the converter reads it: where the
// records begin, how long one is, and the lengths of its first 21 fields.
#include <array>
#include <cstdint>

#include "platform/text.h"

namespace pt {

inline constexpr int kDbaseFieldCount = 21;
// The header is read into the first bytes of the work buffer, zero filled.
inline constexpr uint32_t kDbaseHeaderReadSize = 32886;
// The largest block of records; a record must fit in it.
inline constexpr uint32_t kDbaseWorkBufferSize = 46725;

struct DbaseHeader {
  uint16_t recordCount = 0;   // low 16 bits: only the estimate uses it
  uint16_t headerLength = 0;  // offset of the first record
  uint16_t recordLength = 0;  // deletion flag included
  std::array<Byte, kDbaseFieldCount> fieldLengths{};
  // Bytes passed over after field 21: the next record's deletion flag and
  // any further fields.
  uint32_t skipLength = 0;
};

// Reads the header from the bytesRead bytes at bytes. False when the file is
// too short for its header, a record is empty or longer than a block, fewer
// than 21 field descriptors stand in the header, or the fields do not fit in
// a record.
bool ReadDbaseHeader(const Byte* bytes, uint32_t bytesRead, DbaseHeader& header);

}  // namespace pt
