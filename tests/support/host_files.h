#pragma once
// Whole files of the host read and written as bytes, for the tests that run
// the built program on real directories.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace pt {

inline std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

inline void WriteAll(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace pt
