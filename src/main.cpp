#include <vector>

#include "frame/frame.h"
#include "platform/host/host_platform.h"

int main(int argc, char** argv) {
  auto platform = pt::MakeHostPlatform();
  auto program = std::make_unique<pt::Program>(*platform);
  std::vector<pt::Text> arguments;
  for (int i = 1; i < argc; ++i) arguments.push_back(pt::HostArgument(argv[i]));
  pt::RunProgram(*program, arguments);
}
