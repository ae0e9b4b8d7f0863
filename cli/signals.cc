#include "cli/signals.h"

#include <signal.h>

namespace zarnovel {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Written by the handler only, which may run on any thread; both are free
// of locks and so safe to set in a signal handler.
std::atomic<bool> stop_requested = false;
std::atomic<int> caught_signal = 0;
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);

void RequestStop(int signal) {
  int none = 0;
  caught_signal.compare_exchange_strong(none, signal);
  stop_requested.store(true);
}

}  // namespace

const std::atomic<bool>& CatchStopSignals() {
  for (const int signal : kStopSignals) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    // Without SA_RESTART, a read that waits for input returns, so that the
    // filter notices the request.
    action.sa_flags = SA_RESETHAND;
    ::sigaction(signal, &action, nullptr);
  }
  return stop_requested;
}

int CaughtStopSignal() { return caught_signal.load(); }

int EndBySignal(int signal) {
  ::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  ::raise(signal);
  return 128 + signal;
}

}  // namespace zarnovel
