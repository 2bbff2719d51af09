#pragma once
// A fresh program on the headless platform for each test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/headless/headless_platform.h"
#include "program.h"
#include "support/program_end.h"

namespace pt {

class ProgramTest : public ::testing::Test {
 protected:
  HeadlessPlatform platform;
  std::unique_ptr<Program> program = std::make_unique<Program>(platform);
  Program& p = *program;

  std::string Row(int row) const { return platform.RowTrimmed(row); }
  // Whether the stream so far holds text.
  bool Shown(const std::string& text) const {
    return platform.StreamText().find(text) != std::string::npos;
  }
};

}  // namespace pt
