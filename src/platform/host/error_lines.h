#pragma once
// Standard error's lines on the host: written at once, or, while the full
// screen is up, held and written in order once the terminal is given back.
// They are held in static storage, so that a signal that ends the process
// can still write them after it restores the terminal.
#include <string_view>

namespace pt {

// While on, lines are held; turning it off writes what was held.
void HoldErrorLines(bool on);
// A whole line (ErrorLineText): held, or written at once.
void WriteErrorLineText(std::string_view line);
// Writes what is held and empties it; safe in a signal handler.
void WriteHeldErrorLines();
// Writes bytes whole to standard error; safe in a signal handler.
void WriteToStandardError(const char* bytes, size_t count);
// Keeps the program's standard error on a descriptor of its own while
// descriptor 2 goes elsewhere (libraries' messages being caught), and gives
// it back. False when it cannot be kept.
bool SetStandardErrorAside();
void RestoreStandardError();

}  // namespace pt
