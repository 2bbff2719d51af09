// The test platform's settings folder: a folder of its in-memory disk that
// a test names, read and written through the platform's own file services.
#include "platform/headless/headless_state.h"

namespace pt {

namespace {

Byte ReadWhole(Platform& platform, const Text& path, uint32_t maxBytes, std::string& contents,
               std::string& why) {
  contents.clear();
  FileHandle file = kNoFile;
  Byte code = platform.OpenFile(path, OpenMode::Read, file);
  if (code != kOk) {
    why = code == kFileNotFound || code == kPathNotFound ? "No such file or directory"
                                                         : "cannot be opened";
    return code == kPathNotFound ? Byte{kFileNotFound} : code;
  }
  uint32_t size = 0;
  code = platform.FileSize(file, size);
  if (code == kOk && size > maxBytes) {
    why = "is larger than " + std::to_string(maxBytes) + " bytes";
    code = kBadEnvironment;
  }
  if (code == kOk) {
    contents.resize(size);
    uint32_t done = 0;
    code = platform.ReadFile(file, reinterpret_cast<Byte*>(contents.data()), size, done);
    if (code == kOk && done != size) code = kReadFault;
    if (code != kOk) why = "cannot be read";
  }
  platform.CloseFile(file);
  if (code != kOk) contents.clear();
  return code;
}

}  // namespace

void HeadlessPlatform::SetSettingsFolder(const std::string& path) { s_->settingsFolder = path; }

std::string HeadlessPlatform::SettingsFolder() { return s_->settingsFolder; }

void HeadlessPlatform::SetHomeDirectory(const std::string& dosPath) { s_->homeDirectory = dosPath; }

bool HeadlessPlatform::HomeDirectory(Text& dosPath) {
  if (s_->homeDirectory.empty()) return false;
  dosPath = Text(s_->homeDirectory);
  return true;
}

Byte HeadlessPlatform::ReadSettingsFile(std::string_view name, uint32_t maxBytes,
                                        std::string& contents, std::string& why) {
  if (s_->settingsFolder.empty()) {
    why = "there is no settings folder";
    return kFileNotFound;
  }
  return ReadWhole(*this, Text(s_->settingsFolder + "\\" + std::string(name)), maxBytes, contents,
                   why);
}

Byte HeadlessPlatform::UpdateSettingsFile(std::string_view name, uint32_t maxBytes,
                                          const std::function<bool(std::string&)>& change,
                                          std::string& why) {
  if (s_->settingsFolder.empty()) {
    why = "there is no settings folder";
    return kPathNotFound;
  }
  if (!Exists(s_->settingsFolder)) AddDirectory(s_->settingsFolder);
  const Text path(s_->settingsFolder + "\\" + std::string(name));
  std::string contents;
  Byte code = ReadWhole(*this, path, maxBytes, contents, why);
  if (code != kOk && code != kFileNotFound) return code;
  if (!change(contents)) return kOk;
  FileHandle file = kNoFile;
  code = CreateFile(path, CreateMode::Replace, file);
  if (code != kOk) {
    why = "cannot be created";
    return code;
  }
  uint32_t done = 0;
  code = WriteFile(file, reinterpret_cast<const Byte*>(contents.data()),
                   static_cast<uint32_t>(contents.size()), done);
  if (code == kOk && done != contents.size()) code = kWriteFault;
  const Byte closed = CloseFile(file);
  if (code == kOk) code = closed;
  if (code != kOk) why = "cannot be written";
  return code;
}

}  // namespace pt
