#include "mailer/generation_steps.h"

#include <cstring>

#include "platform/ascii.h"

namespace pt {

void WriteStatus(Program& p, std::initializer_list<std::string_view> parts) {
  char row[Text::kMaxLength];
  size_t size = 0;
  row[size++] = kCr;
  for (std::string_view part : parts) {
    part = part.substr(0, sizeof row - size);
    std::memcpy(row + size, part.data(), part.size());
    size += part.size();
  }
  Write(p, std::string_view(row, size));
}

uint32_t OutputBlockSize(Program& p, const Text& outputName) {
  const Device device = DeviceOf(outputName);
  return device == Device::Con || device == Device::Nul ? 0 : p.platform.WriteBlockSize();
}

}  // namespace pt
