#pragma once
// Starting host programs directly (fork and exec, never through a shell).
#include <sys/types.h>

#include <string>
#include <vector>

namespace pt {

// The executable file a command name stands for: the name itself when it
// holds a "/", else the first match on PATH; empty when there is none.
std::string FindOnPath(const std::string& command);

// Starts path with the given arguments and the program's environment. The
// child's standard input, output and error become the given descriptors
// (-1 keeps the program's own). With a terminal, the child leads a process
// group of its own that is the terminal's foreground job from before its
// exec. Returns 0 and the child's id, or the error number of the failed
// start (exec failures included).
int StartChild(const std::string& path, const std::vector<std::string>& arguments, int inputFd,
               int outputFd, int errorFd, pid_t& child, int foregroundTty = -1);

// Makes group the terminal's foreground job, from the background too.
// Safe after fork.
void GiveTerminalTo(int tty, pid_t group);

// Waits for the child to end: true with its raw wait status.
bool WaitForChild(pid_t child, int& status);

}  // namespace pt
