#pragma once
// Start-up, command line, main menu and exit; the unpack option.
#include <vector>

#include "console/console.h"
#include "packed/packed.h"

namespace pt {

// Runs the program with its command-line arguments (without the program
// name). Never returns: every end goes through RestoreAndExit.
[[noreturn]] void RunProgram(Program& p, const std::vector<Text>& arguments);

// What --help (-h) or --version (-V), the only argument and in any case,
// prints on standard output instead of any run (UTF-8 text); empty for
// every other command line.
std::string_view CommandLineAnswer(const std::vector<Text>& arguments);
// A label or calibration run's command line that cannot be run: the
// words, with the usage after them, for standard error (exit code 2);
// empty for any other.
std::string CommandLineUsageError(const std::vector<Text>& arguments);

void ShowFirstBanner(Program& p);
void ShowSecondBanner(Program& p);

// Menu key U: writes the eight embedded files into the current directory.
void UnpackFiles(Program& p);

}  // namespace pt
