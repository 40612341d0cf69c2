// The signals that end orvendel-sim run early with the state it has reached still written out.
#include "run_signals.h"

namespace {

// The signal that asked the run to end, 0 while none has.
volatile std::sig_atomic_t interrupted = 0;

// The first ends the run after the step in progress; a second ends the program at once, as
// that signal does elsewhere.
extern "C" void OnInterrupt(int number) {
  if (interrupted) {
    std::signal(number, SIG_DFL);
    std::raise(number);
  }
  interrupted = number;
}

}  // namespace

InterruptEndsTheRun::InterruptEndsTheRun() {
  interrupted = 0;
  struct sigaction a = {};
  a.sa_handler = OnInterrupt;
  a.sa_flags = SA_RESTART;
  sigemptyset(&a.sa_mask);
  for (std::size_t k = 0; k < std::size(EndingSignals); ++k) {
    sigaction(EndingSignals[k], nullptr, &saved_[k]);
    // A signal the caller ignores stays ignored: nohup's SIGHUP, a background job's SIGINT.
    if (saved_[k].sa_handler != SIG_IGN) sigaction(EndingSignals[k], &a, nullptr);
  }
}

InterruptEndsTheRun::~InterruptEndsTheRun() {
  for (std::size_t k = 0; k < std::size(EndingSignals); ++k)
    sigaction(EndingSignals[k], &saved_[k], nullptr);
}

int InterruptEndsTheRun::Signal() const {
  return interrupted;
}
