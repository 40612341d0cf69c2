// The progress lines of orvendel-sim run --progress, at rates and steps chosen by the test.
#include "run_progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

namespace {

// The line that a run of 1000 steps begun 10 s ago shows after `count` steps, at 0.1 count steps
// a second.
std::string LineAfter(int count) {
  std::ostringstream err;
  {
    Progress progress(err, 1000, 0.001L,
                      std::chrono::steady_clock::now() - std::chrono::seconds(10));
    progress.AfterStep(count);
  }
  return err.str();
}

}  // namespace

// The last half second of a run said "about 0 s left", and the line after its last step too.
TEST(RunProgress, TheTimeLeftIsNeverSaidAsNoSeconds) {
  const struct {
    int count;
    std::string ends;
  } cases[] = {
      {999, ", less than a second left\n"},  // 0.01 s
      {960, ", less than a second left\n"},  // 0.42 s
      {940, ", about 1 s left\n"},           // 0.64 s
      {500, ", about 10 s left\n"},         {1000, " steps/s\n"},
  };
  for (const auto& c : cases) {
    const std::string line = LineAfter(c.count);
    EXPECT_TRUE(line.starts_with("step " + std::to_string(c.count) + " of 1000, ")) << line;
    EXPECT_TRUE(line.ends_with(c.ends)) << line;
  }
}
