#pragma once
// Helpers for tests that use a platform's DOS services, whichever platform:
// whole-file reads and writes, a recorder for the console device and a
// temporary host directory to run in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/platform.h"

namespace pt {

// Opens, reads all and closes: the contents, or "<code N>".
inline std::string ReadWholeFile(Platform& p, const Text& name) {
  FileHandle h = kNoFile;
  const Byte code = p.OpenFile(name, OpenMode::Read, h);
  if (code != kOk) return "<code " + std::to_string(code) + ">";
  std::string out;
  Byte buffer[512];
  uint32_t done = 0;
  do {
    EXPECT_EQ(p.ReadFile(h, buffer, sizeof buffer, done), kOk);
    out.append(reinterpret_cast<char*>(buffer), done);
  } while (done > 0);
  EXPECT_EQ(p.CloseFile(h), kOk);
  return out;
}

inline Byte WriteBytes(Platform& p, FileHandle h, const std::string& bytes,
                       uint32_t* stored = nullptr) {
  uint32_t done = 0;
  const Byte code = p.WriteFile(h, reinterpret_cast<const Byte*>(bytes.data()),
                                static_cast<uint32_t>(bytes.size()), done);
  if (stored != nullptr) *stored = done;
  return code;
}

// What was written to CON.
struct ConsoleRecorder : ConsoleSink {
  std::string bytes;
  void WriteConsoleBytes(const Byte* b, uint32_t n) override {
    bytes.append(reinterpret_cast<const char*>(b), n);
  }
};

// A fresh directory under /tmp made the current one for its lifetime, then
// removed with all it holds (read-only entries included).
class TemporaryHostDirectory {
 public:
  TemporaryHostDirectory() {
    char pattern[] = "/tmp/pt-host-XXXXXX";
    char real[PATH_MAX];
    if (mkdtemp(pattern) == nullptr || realpath(pattern, real) == nullptr)
      throw std::runtime_error("no temporary directory");
    root_ = real;
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(root_);
  }
  TemporaryHostDirectory(const TemporaryHostDirectory&) = delete;
  TemporaryHostDirectory& operator=(const TemporaryHostDirectory&) = delete;
  ~TemporaryHostDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(old_, ignored);
    for (auto& entry : std::filesystem::recursive_directory_iterator(root_, ignored))
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(root_, ignored);
  }

  const std::string& Root() const { return root_; }

 private:
  std::string root_;
  std::filesystem::path old_;
};

}  // namespace pt
