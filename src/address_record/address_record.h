#pragma once
// The address record's layout, one for the mailer, the converters and the
// sorter: how a value is stored as a field and read back, the state codes,
// which value of a list or dBase record becomes which field, and which
// fields make the five address lines and the sort key.
//
// A record line is its marker column (field 0: "*" for a record selected)
// and then the stored words of its fields, separated by spaces.
#include <array>
#include <cstdint>
#include <string_view>

#include "address_record/field_encoding.h"
#include "platform/text.h"

namespace pt {

// The most a field or an address line shows.
inline constexpr int FieldWidth = 41;

// --- Fields (the empty-field mark and the attention texts are in
// address_record/field_encoding.h).
inline constexpr int kAttentionField = 9;
inline constexpr int kPlaceNameField = 6;

// The stored word of one value (EncodeFieldInPlace and EncodeValueInto in
// address_record/field_encoding.h make it where it stands).
Text EncodeField(const Text& value);
// Field n (0-255) of a record line, decoded, at most FieldWidth characters;
// a non-empty result ends in one space (field 6: two, while it fits).
Text GetField(const Text& line, int n);
// The same without a text of its own: the position of the field after the
// one at pos (field 0 is at 0), and field n, found at pos, appended to `to`
// as GetField gives it (`to`, of at most FieldWidth, cuts what does not fit).
int SkipField(const Text& line, int pos);
void AppendField(const Text& line, int pos, int n, Text& to);

// What the field reader gives for the stored word of field n: how many of
// the word's characters it shows, and the length of its result with the
// spaces after it (an expanded attention code: the whole text's). Nothing
// for the empty-field mark.
struct FieldShown {
  int characters = 0;
  int length = 0;
};
FieldShown ShownOf(std::string_view word, int n);

// A split record: its record line holds exactly the fields 1 to 12 (the
// converters put the rest on the next line), whatever its marker, and the
// line after it begins with two spaces. Every reader that pairs lines asks
// this, so a marked, sorted or re-sorted record stays whole.
inline constexpr int kFieldsOnSplitRecordLine = 12;
int FieldsOnLine(std::string_view recordLine);
inline bool CanContinueRecord(std::string_view nextLine) { return nextLine.starts_with("  "); }
inline bool IsSplitRecord(std::string_view recordLine, std::string_view nextLine) {
  return CanContinueRecord(nextLine) && FieldsOnLine(recordLine) == kFieldsOnSplitRecordLine;
}

// --- State codes.
inline constexpr std::array<std::string_view, 52> StateCodes = {
    "AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE", "DC", "FL", "GA", "HI", "ID",
    "IL", "IN", "IA", "KS", "KY", "LA", "ME", "MD", "MA", "MI", "MN", "MS", "MO",
    "MT", "NE", "NV", "NH", "NJ", "NM", "NY", "NC", "ND", "OH", "OK", "OR", "PA",
    "PR", "RI", "SC", "SD", "TN", "TX", "UT", "VT", "VA", "WA", "WV", "WI", "WY"};
bool IsStateCode(std::string_view twoLetters);

// --- Where a converted record's values (numbered 1 to 20) go, in writing
// order: the first line holds fields 1 to 12, value kFirstLineValues[n - 1]
// as field n; the second line, where a record is split, the rest (the list
// layout leaves value 16 out).
inline constexpr std::array<int, kFieldsOnSplitRecordLine> kFirstLineValues = {17, 15, 18, 6, 5, 4,
                                                                               3,  2,  1,  8, 7, 9};
inline constexpr std::array<int, 7> kListSecondLine = {10, 11, 12, 13, 14, 19, 20};
inline constexpr std::array<int, 8> kDbaseSecondLine = {10, 16, 11, 12, 13, 14, 19, 20};

// --- The address block: the fields of each of its five lines, in the order
// the line takes them (0: none). Line 5 adds "USA" after a state code.
inline constexpr int kAddressLines = 5;
inline constexpr std::array<std::array<int, 3>, kAddressLines> kAddressLineFields = {
    {{9, 0, 0}, {12, 11, 10}, {8, 0, 0}, {7, 0, 0}, {6, 5, 4}}};

// --- The sort key: the first characters of the postal code and of the
// state code, the field after it.
inline constexpr int kPostalCodeField = 4, kPostalKeyLength = 5;
inline constexpr int kStateCodeField = 5, kStateKeyLength = 2;
static_assert(kStateCodeField == kPostalCodeField + 1, "the key's fields stand together");
static_assert(FieldWidth > kPostalKeyLength, "the reader cuts no field the key takes");

}  // namespace pt
