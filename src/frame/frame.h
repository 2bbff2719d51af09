#pragma once
// Start-up, command line, main menu and exit; the packed-text decoder and the
// unpack option.
#include <vector>

#include "console/console.h"
#include "frame/packed_texts.h"

namespace pt {

// Runs the program with its command-line arguments (without the program
// name). Never returns: every end goes through RestoreAndExit.
[[noreturn]] void RunProgram(Program& p, const std::vector<Text>& arguments);

// What --help (-h) or --version (-V), the only argument and in any case,
// prints on standard output instead of any run (UTF-8 text); empty for
// every other command line.
std::string_view CommandLineAnswer(const std::vector<Text>& arguments);

// Decodes a packed text onto the screen (InteractiveMode true) or into a new
// file of the given name (InteractiveMode false); see EchoPackedText.
void ExpandPackedText(Program& p, const Text& filename, const PackedText& text);
void ShowFirstBanner(Program& p);
void ShowSecondBanner(Program& p);

// The decoder's parts, usable without a console: ReadBits reads count (1-8)
// bits at bitCursor, the first bit read the most significant, and advances
// it; DecodePackedText builds the decoded text in p.TextBuffer from position
// 1 and returns the position of its end marker.
Byte ReadBits(const PackedText& text, uint32_t& bitCursor, int count);
int DecodePackedText(Program& p, const PackedText& text);

// Menu key U: writes the eight embedded files into the current directory.
void UnpackFiles(Program& p);

}  // namespace pt
