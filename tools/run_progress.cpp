// The progress lines of orvendel-sim run --progress.
#include "run_progress.h"

#include <unistd.h>

#include <iostream>
#include <sstream>

Progress::Progress(std::ostream& err, int steps, long double seconds,
                   std::chrono::steady_clock::time_point start)
    : err_(err),
      steps_(steps),
      every_(std::chrono::duration<double>(static_cast<double>(seconds))),
      overwrite_(&err == &std::cerr && isatty(STDERR_FILENO)),
      start_(start),
      next_(start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(every_)) {}

Progress::~Progress() {
  if (shown_ && overwrite_) err_ << '\n' << std::flush;
}

void Progress::AfterStep(int count) {
  const auto now = std::chrono::steady_clock::now();
  if (now < next_) return;
  next_ = now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(every_);
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const double rate = seconds > 0 ? count / seconds : 0;
  std::ostringstream line;
  line << "step " << count << " of " << steps_ << ", " << static_cast<long long>(rate + 0.5)
       << " steps/s";
  if (rate > 0)
    line << ", about " << static_cast<long long>((steps_ - count) / rate + 0.5) << " s left";
  if (overwrite_) {
    err_ << '\r' << line.str() << "\x1b[K" << std::flush;
  } else {
    err_ << line.str() << '\n' << std::flush;
  }
  shown_ = true;
}
