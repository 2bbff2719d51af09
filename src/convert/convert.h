#pragma once
// List conversion: ASCII "$M$" lists and dBase III files into numbered
// address files, with the record writer and the time estimate.
#include <array>
#include <cstdint>

#include "address_output/address_output.h"
#include "mailer/mailer.h"

namespace pt {

inline constexpr int kListRecordValues = 20;
// What the 20 values of one record are charged to the memory pool.
inline constexpr uint32_t kRecordSlotsSize = 5120;

// The values 1 to 20 of one converted record, at indexes 0 to 19.
using ListRecord = std::array<Text, kListRecordValues>;

// How a record is laid out: the list layout leaves value 16 out; the dBase
// layout writes it and follows every record with an empty line.
enum class RecordLayout { List, Dbase };

// Writes one record to TextOutputFile on one line when it fits in 253
// characters, else split after value 9, and counts its bytes in BytesInFile.
// A line of the split form that would still be too long is cut to 253
// characters: first the characters of fields 4 to 12 that the address block
// does not print (never into the sort key), then the carried values, each
// from the line's last value backwards and no further than needed; each
// value cut counts in valuesCut. Returns the first failing write's code, or
// kOk.
Byte WriteListRecord(Program& p, AddressOutput& out, const ListRecord& record, RecordLayout layout);

// The hours, minutes and seconds that t hundredths of a second make.
struct EstimateFigures {
  uint32_t hours, minutes, seconds;
};
EstimateFigures EstimateOf(uint32_t hundredths);
// Shows the estimated conversion time and returns 'C' or 'Q'. The dBase
// converter writes a line end first on the cleared screen.
Byte ShowConversionEstimate(Program& p, uint32_t hundredths, bool lineEndFirst = false);

// --- The converters.
// Value 14 of a list record (already encoded), month/day/year, becomes
// day-MON-year; a two-digit year gets centuryDigits in front. A value that is
// not such a date is returned unchanged.
Text ConvertListDate(const Text& value, const Text& centuryDigits);
// Eight digits year, month, day become day-MON-year; anything else is
// returned unchanged.
Text ConvertDbaseDate(const Text& field);

// Menu key C.
void ConvertAsciiList(Program& p);
// Menu key D.
void ConvertDbaseFile(Program& p);

}  // namespace pt
