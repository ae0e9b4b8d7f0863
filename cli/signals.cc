#include "cli/signals.h"

#include <signal.h>
#include <time.h>

#include <chrono>

#include "cli/output.h"

namespace zarnovel {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
// Often enough that a blocked write is given up well within a second.
constexpr std::chrono::nanoseconds kWakeEvery = std::chrono::milliseconds(100);

// Written by the handler only, which may run on any thread; both are free
// of locks and so safe to set in a signal handler.
std::atomic<bool> stop_requested = false;
std::atomic<int> caught_signal = 0;
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
// Set up before any handler can run, and read only by them.
timer_t wake_timer{};
bool have_wake_timer = false;

void RequestStop(int signal) {
  int none = 0;
  caught_signal.compare_exchange_strong(none, signal);
  stop_requested.store(true);
  if (have_wake_timer) {
    // timer_settime() is safe in a signal handler.
    const timespec every{.tv_sec = 0, .tv_nsec = kWakeEvery.count()};
    const itimerspec wake{.it_interval = every, .it_value = every};
    ::timer_settime(wake_timer, 0, &wake, nullptr);
  }
}

void Wake(int) {}

// Output's wake signal: blocked here (and so on every thread started later),
// interrupting only a write, and sent by a timer once a stop is requested.
void PrepareWakeSignal() {
  sigset_t wake;
  sigemptyset(&wake);
  sigaddset(&wake, Output::kWakeSignal);
  ::pthread_sigmask(SIG_BLOCK, &wake, nullptr);
  struct sigaction action {};
  action.sa_handler = Wake;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the write returns
  if (::sigaction(Output::kWakeSignal, &action, nullptr) != 0) return;
  sigevent event{};
  event.sigev_notify = SIGEV_SIGNAL;
  event.sigev_signo = Output::kWakeSignal;
  have_wake_timer = ::timer_create(CLOCK_MONOTONIC, &event, &wake_timer) == 0;
}

}  // namespace

const std::atomic<bool>& CatchStopSignals() {
  PrepareWakeSignal();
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
