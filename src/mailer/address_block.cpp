#include <array>

#include "mailer/mailer.h"

namespace pt {

namespace {

// Every pair of capitals, by (first - 'A') * 26 + (second - 'A'): whether it
// is a state code.
constexpr std::array<bool, 26 * 26> kIsState = [] {
  std::array<bool, 26 * 26> is{};
  for (std::string_view code : StateCodes) is[(code[0] - 'A') * 26 + (code[1] - 'A')] = true;
  return is;
}();

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

bool IsStateCode(std::string_view twoLetters) {
  if (twoLetters.size() != 2 || !IsCapital(twoLetters[0]) || !IsCapital(twoLetters[1]))
    return false;
  return kIsState[(twoLetters[0] - 'A') * 26 + (twoLetters[1] - 'A')];
}

void AssembleAddress(Program& p) {
  const Text& line = MailerOf(p).CurrentRecordLine;
  auto& lines = MailerOf(p).AddressLines;  // each cut to FieldWidth on every append

  // Each field is found once and appended where it goes.
  std::array<int, 13> at{};
  for (int n = 1; n < static_cast<int>(at.size()); ++n) at[n] = SkipField(line, at[n - 1]);
  const auto append = [&](int lineIndex, int n) { AppendField(line, at[n], n, lines[lineIndex]); };

  for (Text& l : lines) l.clear();
  append(0, 9);
  append(1, 12);
  append(1, 11);
  append(1, 10);
  append(2, 8);
  append(3, 7);

  append(4, 6);
  const int stateAt = lines[4].size();
  append(4, 5);
  // A state code comes out as its two letters and a space; where the line
  // cut it, the line is full and takes no "USA" anyway.
  const std::string_view state = lines[4].view().substr(stateAt);
  const bool usAddress = state.size() == 3 && IsStateCode(state.substr(0, 2));
  append(4, 4);
  if (usAddress && lines[4].size() <= FieldWidth - 3) lines[4] += "USA";
}

}  // namespace pt
