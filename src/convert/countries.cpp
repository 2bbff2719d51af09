// Countries by their codes and names, and the user's own country.
#include "convert/countries.h"

#include <algorithm>

#include "platform/code_page_437.h"
#include "settings/settings.h"

namespace pt {

const CountryRow* FindCountry(std::string_view name) {
  const std::string key = NormalName(name);
  if (key.empty()) return nullptr;
  const auto found = std::lower_bound(
      std::begin(kCountryKeys), std::end(kCountryKeys), key,
      [](const CountryKey& k, const std::string& wanted) { return k.key < wanted; });
  if (found == std::end(kCountryKeys) || found->key != key) return nullptr;
  return &kCountryRows[found->country];
}

bool IsUnitedStates(const CountryRow& country) {
  constexpr std::string_view kUsCodes[] = {"US", "PR", "VI", "GU", "AS", "MP"};
  return std::find(std::begin(kUsCodes), std::end(kUsCodes), country.code) != std::end(kUsCodes);
}

namespace {

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }

// The territory of a locale name of the form ll_XX (two or three letters of
// the language), with or without ".codeset" and "@modifier" after it.
const CountryRow* LocaleTerritory(std::string_view locale) {
  const size_t underscore = locale.find('_');
  if (underscore < 2 || underscore > 3 || locale.size() < underscore + 3) return nullptr;
  if (!std::all_of(locale.begin(), locale.begin() + static_cast<long>(underscore), IsLower))
    return nullptr;
  const std::string_view territory = locale.substr(underscore + 1, 2);
  if (!IsUpper(territory[0]) || !IsUpper(territory[1])) return nullptr;
  const std::string_view rest = locale.substr(underscore + 3);
  if (!rest.empty() && rest[0] != '.' && rest[0] != '@') return nullptr;
  const CountryRow* country = FindCountry(territory);
  return country != nullptr && country->code == territory ? country : nullptr;
}

}  // namespace

bool FindHomeCountry(Platform& platform, const UserSettings& settings, const CountryRow*& home,
                     SettingRefusal& refusal) {
  std::string setting;
  if (!settings.GetText("home-country", setting, refusal)) return false;
  if (settings.IsSet("home-country")) {
    home = FindCountry(Utf8ToCp437(setting));
    if (home != nullptr) return true;
    refusal = settings.RefusalOf(
        "home-country", "is not a country's code or English name, such as DE, DEU or Germany");
    return false;
  }
  for (const std::string_view variable : {"LC_ALL", "LC_ADDRESS", "LANG"}) {
    std::string locale;
    if (!platform.EnvironmentValue(variable, locale) || locale.empty()) continue;
    if ((home = LocaleTerritory(locale)) != nullptr) return true;
  }
  home = FindCountry("US");
  return true;
}

}  // namespace pt
