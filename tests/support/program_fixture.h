#pragma once
// A fresh program on the headless platform for each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/headless/headless_platform.h"
#include "program.h"

namespace pt {

class ProgramTest : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  std::unique_ptr<Program> program = std::make_unique<Program>(platform);
  Program& p = *program;

  std::string Row(int row) const { return platform.RowTrimmed(row); }
  // Runs f and returns the exit code it ended the program with, or -1.
  template <typename F>
  int ExitCodeOf(F&& f) {
    try {
      f();
    } catch (const ExitRequest& e) {
      return e.code;
    }
    return -1;
  }
};

}  // namespace pt
