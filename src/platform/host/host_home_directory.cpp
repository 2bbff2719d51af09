// The home directory that a typed "~" stands for.
#include <cstdlib>
#include <string>

#include "platform/host/host_paths.h"
#include "platform/host/host_platform_impl.h"

namespace pt {

bool HostPlatform::HomeDirectory(Text& dosPath) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return false;
  std::string hostPath = home;
  while (hostPath.size() > 1 && hostPath.back() == '/') hostPath.pop_back();
  const std::string dos = DosPathOf(hostPath);
  // A path cut to fit would lead elsewhere.
  if (dos.size() > static_cast<size_t>(dosPath.max())) return false;
  dosPath = Text(dos);
  names_.RememberHostPath(dosPath, hostPath);
  return true;
}

}  // namespace pt
