#include <algorithm>

#include "mailer/mailer.h"

namespace pt {

bool IsStateCode(const Text& twoLetters) {
  return std::find(StateCodes.begin(), StateCodes.end(), twoLetters.view()) != StateCodes.end();
}

void AssembleAddress(Program& p) {
  const Text& line = p.mailer.CurrentRecordLine;
  auto& lines = p.mailer.AddressLines;  // each cut to FieldWidth on every append

  lines[0] = GetField(line, 9);
  lines[1] = GetField(line, 12);
  lines[1] += GetField(line, 11);
  lines[1] += GetField(line, 10);
  lines[2] = GetField(line, 8);
  lines[3] = GetField(line, 7);

  const Text state = GetField(line, 5);
  const bool usAddress = state.size() == 3 && IsStateCode(state.Sub(0, 2));
  lines[4] = GetField(line, 6);
  lines[4] += state;
  lines[4] += GetField(line, 4);
  if (usAddress && lines[4].size() <= FieldWidth - 3) lines[4] += "USA";
}

}  // namespace pt
