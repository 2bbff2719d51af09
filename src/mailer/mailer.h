#pragma once
// Address fields, the five-line address block, and the mailer generator.
#include "console/console.h"

namespace pt {

inline constexpr char EmptyFieldMark = '~';

// The stored word of one value.
Text EncodeField(const Text& value);
// Field n (0-255) of a record line, decoded, at most FieldWidth characters.
Text GetField(const Text& line, int n);

// The 52 two-letter state codes, "AL" to "WY".
bool IsStateCode(const Text& twoLetters);

// Builds mailer.AddressLines from mailer.CurrentRecordLine.
void AssembleAddress(Program& p);

// Generates the mailers for TemplateFileName, AddressFileName and
// OutputFileName. Returns when InteractiveMode is true; otherwise ends the
// program with exit code 0 or 1.
void GenerateMailers(Program& p);

}  // namespace pt
