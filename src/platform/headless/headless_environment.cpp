// The test platform's environment: the variables a test sets.
#include "platform/headless/headless_state.h"

namespace pt {

void HeadlessPlatform::SetEnvironmentValue(const std::string& name, const std::string& value) {
  s_->environment[name] = value;
}

bool HeadlessPlatform::EnvironmentValue(std::string_view name, std::string& value) {
  const auto found = s_->environment.find(name);
  if (found == s_->environment.end()) return false;
  value = found->second;
  return true;
}

}  // namespace pt
