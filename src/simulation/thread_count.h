// How many threads a run step uses: the count asked for, or one chosen from the present taons,
// the cores this process may use and how fast the steps run on them.
#pragma once

#include <optional>
#include <string_view>

#include "model/model.h"
#include "simulation/laws.h"
#include "simulation/run_step.h"

// The most threads one step is split among.
inline constexpr int MaxStepThreads = 64;

// The cores this process may run on: its affinity mask, bounded by the hardware's count.
int UsableCores();

// "N" or "+N" with 1 ≤ N, as --threads and ORVENDEL_THREADS take it; nothing for any other text.
std::optional<int> ParseThreadCount(std::string_view text);
// What ParseThreadCount takes, in the words of the tool's other counts ("--steps: '...' is not a
// whole number from 0 to 2147483647"): "1 or more" said of 99999999999 that it was no whole number.
inline constexpr const char* ThreadCountWanted = "a whole number from 1 to 2147483647";

// The threads that pay for a step of this many present taons under law f on this many cores:
// as many as get a share of the step's pairs that outweighs handing it out, at least one and
// never more than the cores. A structure of a few taons stays on one thread.
int ThreadsThatPay(int presentTaons, Formula f, int cores);

// ORVENDEL_THREADS when it holds a thread count, else ThreadsThatPay on UsableCores(). Both the
// variable and the cores are read once, at the first call; a variable that holds no count is
// said on standard error then, and an empty one is as if unset.
int AutomaticThreadCount(int presentTaons, Formula f);

// The most threads the automatic count may choose for m under these controls, when it chooses
// from the steps' durations (ThreadTuner): 0 when Threads or ORVENDEL_THREADS fixes the count.
int TunedThreadBound(const Model& m, const RunControls& controls);

// The threads of a step (StepThreadCount) and, where the calling thread's ThreadTuner chose
// them, the most it chooses among (TunedThreadBound), worked out once.
struct StepThreads {
  int threads;
  int tunedBound;
};
StepThreads ChooseStepThreads(const Model& m, const RunControls& controls);

// The threads RunStep uses for m under these controls: Threads when it is set, else
// ORVENDEL_THREADS, else the calling thread's ThreadTuner's choice up to the automatic count for
// the present taons and the law; 1 to MaxStepThreads. Every count gives the same bits.
int StepThreadCount(const Model& m, const RunControls& controls);
