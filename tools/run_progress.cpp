// The progress lines of orvendel-sim run --progress.
#include "run_progress.h"

#include <unistd.h>

#include <iostream>
#include <sstream>
#include <string>

namespace {

// Whole seconds as a person reads a wait: "42 s", "17 min", "5 h 20 min", "3 d 5 h".
std::string RoundedWait(long long s) {
  if (s < 100) return std::to_string(s) + " s";
  const long long minutes = (s + 30) / 60;
  if (minutes < 100) return std::to_string(minutes) + " min";
  if (minutes < 48 * 60)
    return std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min";
  const long long hours = (minutes + 30) / 60;
  return std::to_string(hours / 24) + " d " + std::to_string(hours % 24) + " h";
}

// "about 17 min"; a wait that rounds to no second was "about 0 s", which no wait still ahead is.
std::string AboutHowLong(double seconds) {
  const long long s = static_cast<long long>(seconds + 0.5);
  return s < 1 ? "less than a second" : "about " + RoundedWait(s);
}

}  // namespace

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
  // The line after the last step has no wait left to say.
  if (rate > 0 && count < steps_) line << ", " << AboutHowLong((steps_ - count) / rate) << " left";
  if (overwrite_) {
    err_ << '\r' << line.str() << "\x1b[K" << std::flush;
  } else {
    err_ << line.str() << '\n' << std::flush;
  }
  shown_ = true;
}
