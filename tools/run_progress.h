// The progress lines of orvendel-sim run --progress.
#pragma once

#include <chrono>
#include <iosfwd>

// "step K of N, R steps/s, about 5 h 20 min left" every so often during a long run: on a
// terminal one line written over, elsewhere a line each time.
class Progress {
 public:
  // Lines of a run of `steps` steps begun at `start`, on `err`, at most one each `seconds`; the
  // first that long after `start`. `err` is written over when it is std::cerr on a terminal.
  Progress(std::ostream& err, int steps, long double seconds,
           std::chrono::steady_clock::time_point start);
  // Ends the line written over, if there is one, so that what follows starts a line of its own.
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // After the step that has made `count` steps: a line, when it is time for one.
  void AfterStep(int count);

 private:
  std::ostream& err_;
  int steps_;
  std::chrono::duration<double> every_;
  bool overwrite_;
  std::chrono::steady_clock::time_point start_, next_;
  bool shown_ = false;
};
