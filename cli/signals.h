#ifndef ZARNOVEL_CLI_SIGNALS_H_
#define ZARNOVEL_CLI_SIGNALS_H_

#include <atomic>

namespace zarnovel {

// Lets SIGINT, SIGTERM, SIGHUP and SIGPIPE end a run at a line's end rather
// than in the middle of one. Each of them that is not ignored (as in a job
// started in the background) is caught: the first to arrive sets the
// returned flag and returns to its default action, so that a second ends the
// process at once. A SIGPIPE of a closed pipe comes with the write that
// fails, and so ends the run there, quietly. From the first on, Output's
// wake signal is sent ten times a second, so that a write blocked on any
// thread notices the stop (see Output); it is blocked on this thread and on
// those started after this call, and does nothing. Call once, from main,
// before any thread starts.
const std::atomic<bool>& CatchStopSignals();

// The signal caught, or 0.
int CaughtStopSignal();

// Ends the process by `signal` with its default action, so that the caller
// of the program sees it ended by that signal (status 128 + its number in a
// shell). Returns that status only if the process survived the signal.
int EndBySignal(int signal);

}  // namespace zarnovel

#endif  // ZARNOVEL_CLI_SIGNALS_H_
