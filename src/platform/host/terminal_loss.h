#pragma once
// A hang-up or a request to end (SIGHUP, SIGTERM) while the program wants to
// save its text first: the signal handler only notes the signal and wakes the
// key wait; the program then saves what it must, in its normal course, and
// ends.
namespace pt {

// While on, SIGHUP and SIGTERM are noted instead of ending the process.
void DeferEndingSignals(bool on);
// In the signal handler: true when sig was noted for the program instead.
bool DeferEndingSignal(int sig);
// The signal noted, or 0.
int DeferredEndingSignal();
// Ends the process by the noted signal, as it would have ended at once
// (the handler's own steps included); exit code 1 when none was noted.
[[noreturn]] void EndByDeferredSignal();

}  // namespace pt
