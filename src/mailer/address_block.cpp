#include <array>

#include "mailer/mailer.h"

namespace pt {

AddressBlock AssembleAddress(const Text& line) {
  // Each line is cut to FieldWidth on every append.
  AddressBlock lines = {Text::WithMax(FieldWidth), Text::WithMax(FieldWidth),
                        Text::WithMax(FieldWidth), Text::WithMax(FieldWidth),
                        Text::WithMax(FieldWidth)};
  static_assert(kAddressLines == 5);

  // Each field is found once and appended where it goes.
  std::array<int, 13> at{};
  for (int n = 1; n < static_cast<int>(at.size()); ++n) at[n] = SkipField(line, at[n - 1]);

  bool usAddress = false;
  for (int i = 0; i < kAddressLines; ++i) {
    Text& l = lines[i];
    for (const int n : kAddressLineFields[i]) {
      if (n == 0) break;
      const int fieldAt = l.size();
      AppendField(line, at[n], n, l);
      // A state code comes out as its two letters and a space; where the
      // line cut it, the line is full and takes no "USA" anyway.
      if (n != kStateCodeField) continue;
      const std::string_view state = l.view().substr(fieldAt);
      usAddress = state.size() == 3 && IsStateCode(state.substr(0, 2));
    }
  }
  Text& last = lines[kAddressLines - 1];
  if (usAddress && last.size() <= FieldWidth - 3) last += "USA";
  return lines;
}

}  // namespace pt
