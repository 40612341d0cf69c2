// The signals that end orvendel-sim run early with the state it has reached still written out.
#pragma once

#include <signal.h>

#include <csignal>
#include <iterator>

// Ctrl+C, and the requests to end of a shutdown (SIGTERM) and of a terminal closing under the
// run (SIGHUP), e.g. a dropped ssh connection.
inline constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// While it lives, those signals ask the run to stop, so that an impatient hand, a shutdown or
// a lost connection still gets the state reached written out: hours of a long run are not lost
// to one key. The first ends the run after the step in progress; a second ends the program at
// once, as that signal does elsewhere. A signal the caller ignores stays ignored; the handlers
// from before are put back when it goes. One at a time.
class InterruptEndsTheRun {
 public:
  InterruptEndsTheRun();
  ~InterruptEndsTheRun();
  InterruptEndsTheRun(const InterruptEndsTheRun&) = delete;
  InterruptEndsTheRun& operator=(const InterruptEndsTheRun&) = delete;

  // The signal that asked the run to end since this began, 0 while none has.
  int Signal() const;

 private:
  struct sigaction saved_[std::size(EndingSignals)] = {};
};
