#pragma once
// Gives the terminal back however the process ends: at exit, on SIGTERM,
// SIGHUP, SIGINT and SIGQUIT (removing unfinished files first), and on a crash (the crash signal is
// raised again with its default action once the terminal is restored). Also turns SIGWINCH and
// SIGCONT into flags and a wake-up byte for the key wait.
#include <termios.h>

#include <string>

namespace pt {

// Installs the signal handlers once; call before the terminal is taken.
void InstallTerminalGuard();
// From now on the terminal is ours: on the way out, write restoreBytes and
// put back the modes saved.
void ArmTerminalGuard(const struct termios& saved, const std::string& restoreBytes);
void DisarmTerminalGuard();

// From now on SIGTERM, SIGHUP, SIGINT and SIGQUIT end the process through
// the steps below (stream mode catches them only once there is work to
// undo: a file to remove, a print command to end).
void CatchEndingSignals();

// A file that a signal ending the process removes: the temporary file of a
// replacement, or an output this run created and has not closed. The name
// is kept ready in static storage, as the handler may only unlink it.
// Returns a slot for ForgetRemovalOnSignal, or -1 when none is free.
int RemoveOnSignal(const std::string& hostPath);
void ForgetRemovalOnSignal(int slot);
// What an ending signal does before the process ends: the files above
// removed, the print commands ended. Safe in a signal handler.
void EndUnfinishedWork();

// A descriptor that becomes readable when a flag below is set.
int TerminalWakeFd();
void DrainTerminalWake();
// Makes the descriptor readable; safe in a signal handler.
void WakeTerminalWait();
bool TakeTerminalResized();
bool TakeTerminalContinued();

}  // namespace pt
