/*
 * Gives each test its own directory and a platform whose input and output are both /dev/null.
 * SetUp makes the directory before the platform, and TearDown takes them down in reverse. The
 * helpers take paths relative to that directory and reach the files through the host, not through
 * the platform under test.
 */
#pragma once
// A temporary directory that the test runs in, and a host platform that
// never takes the terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/dos_test_support.h"
#include "platform/host/host_paths.h"
#include "platform/host/host_platform.h"

namespace pt {

class HostDirectoryTest : public testing::Test {
 protected:
  void SetUp() override {
    directory_ = std::make_unique<TemporaryHostDirectory>();
    root_ = directory_->Root();
    // Opened for both directions because one descriptor serves as input and output.
    nullFd_ = open("/dev/null", O_RDWR);
    platform_ = MakeHostPlatform(HostOptions{nullFd_, nullFd_, false});
  }

  void TearDown() override {
    // The platform was given nullFd_, so it must be gone before that is closed.
    platform_.reset();
    close(nullFd_);
    directory_.reset();
  }

  std::string HostPathOf(const std::string& relative) const { return root_ + "/" + relative; }

  void WriteHostFile(const std::string& relative, const std::string& contents, mode_t mode = 0644) {
    const std::string path = HostPathOf(relative);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << contents;
    // Sets the mode exactly, whatever the umask made of the new file.
    chmod(path.c_str(), mode);
  }

  // A file that is missing reads as an empty string.
  std::string ReadHostFile(const std::string& relative) const {
    std::ifstream in(HostPathOf(relative), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  bool HostExists(const std::string& relative) const {
    struct stat st;
    // Does not follow links, so a broken link counts as existing.
    return lstat(HostPathOf(relative).c_str(), &st) == 0;
  }

  // The DOS form of a path below the test directory: C:\TMP\PT-HOST-...\rest.
  Text DosPath(const std::string& rest) const {
    std::string path = DosPathOf(root_);
    if (!rest.empty()) path += "\\" + rest;
    return Text(path);
  }

  Platform& P() { return *platform_; }

  std::unique_ptr<TemporaryHostDirectory> directory_;
  std::string root_;
  int nullFd_ = -1;
  std::unique_ptr<Platform> platform_;
};

}  // namespace pt
