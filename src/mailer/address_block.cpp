#include <array>

#include "mailer/mailer.h"

namespace pt {

void AssembleAddress(Program& p) {
  const Text& line = MailerOf(p).CurrentRecordLine;
  auto& lines = MailerOf(p).AddressLines;  // each cut to FieldWidth on every append

  // Each field is found once and appended where it goes.
  std::array<int, 13> at{};
  for (int n = 1; n < static_cast<int>(at.size()); ++n) at[n] = SkipField(line, at[n - 1]);

  bool usAddress = false;
  for (int i = 0; i < kAddressLines; ++i) {
    Text& l = lines[i];
    l.clear();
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
  if (usAddress && lines[4].size() <= FieldWidth - 3) lines[4] += "USA";
}

}  // namespace pt
