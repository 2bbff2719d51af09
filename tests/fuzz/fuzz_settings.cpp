// Any settings file: every getter answers with a value or a refusal whose
// line names the file, a length read is finite, a scale within its bounds,
// and a remembered value set into any contents reads back.
#include <cmath>
#include <cstdlib>
#include <string>

#include "settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string contents(reinterpret_cast<const char*>(data), size);
  const pt::UserSettings settings("/cfg/settings", contents);
  for (const char* key : {"paper", "offset", "scale", "labels", "form-feeds", "imb-mailer-id"}) {
    pt::SettingRefusal refusal;
    double a = 1, b = 1;
    bool yes = false;
    std::string text;
    if (!settings.GetLengthPair(key, a, b, refusal) && refusal.Cause().rfind("/cfg/settings: ", 0))
      std::abort();
    if (!std::isfinite(a) || !std::isfinite(b)) std::abort();
    a = b = 100;
    if (settings.GetPercentPair(key, a, b, refusal) && (a < 50 || a > 200 || b < 50 || b > 200))
      std::abort();
    settings.GetYesNo(key, yes, refusal);
    if (!settings.GetText(key, text, refusal)) std::abort();
    if (text.find('\n') != std::string::npos) std::abort();
  }
  std::string remembered = contents;
  pt::SetRememberedValue(remembered, "5160", "7");
  if (pt::RememberedValue(remembered, "5160") != "7") std::abort();
  return 0;
}
