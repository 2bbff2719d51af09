#pragma once
// A child program run with the terminal (^Y). Where the program is the
// terminal's foreground job, the child becomes it in a process group of its
// own while it runs: the terminal's keys and their signals are the child's,
// and a stop of the child (Ctrl-Z) stops the program with it as one job, so
// that the shell above sees one job stopped and `fg` lets the child run on
// in its own terminal modes. Where nothing above does job control, the
// system drops that stop and the child simply runs on.
#include <string>

namespace pt {

struct ChildRun {
  int startError = 0;  // the error number of a failed start, else 0
  // An ending signal came first: the child has been ended and reaped.
  bool ended = false;
};

ChildRun RunChildWithTerminal(const std::string& program);

}  // namespace pt
