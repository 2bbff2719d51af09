// A variable of the environment the program was started with.
#include <cstdlib>
#include <string>

#include "platform/host/host_platform_impl.h"

namespace pt {

bool HostPlatform::EnvironmentValue(std::string_view name, std::string& value) {
  const char* found = std::getenv(std::string(name).c_str());
  if (found == nullptr) return false;
  value = found;
  return true;
}

}  // namespace pt
