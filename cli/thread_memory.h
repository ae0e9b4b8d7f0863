#ifndef ZARNOVEL_CLI_THREAD_MEMORY_H_
#define ZARNOVEL_CLI_THREAD_MEMORY_H_

namespace zarnovel {

// Keeps the address space that each thread adds small, so that under a
// limit on it (ulimit -v) several workers fit where one does: a small
// stack for every thread started from now on, and one malloc arena shared
// by all threads instead of one of 64 MB of addresses for each. Call once,
// from main, before any thread starts.
void KeepThreadsSmall();

}  // namespace zarnovel

#endif  // ZARNOVEL_CLI_THREAD_MEMORY_H_
