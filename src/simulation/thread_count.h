// How many threads a run step uses: the count asked for, or one chosen from the present taons
// and the cores this process may use.
#pragma once

#include <optional>
#include <string_view>

// The most threads one step is split among.
inline constexpr int MaxStepThreads = 64;

// The cores this process may run on: its affinity mask, bounded by the hardware's count.
int UsableCores();

// "N" with 1 ≤ N, as --threads and ORVENDEL_THREADS take it; nothing for any other text.
std::optional<int> ParseThreadCount(std::string_view text);

// The threads that pay for a step of this many present taons on this many cores: one until
// the pairs are many enough that each thread's share outweighs handing it out, and never
// more than the cores.
int ThreadsThatPay(int presentTaons, int cores);

// ORVENDEL_THREADS when it holds a thread count, else ThreadsThatPay on UsableCores(). Both the
// variable and the cores are read once, at the first call.
int AutomaticThreadCount(int presentTaons);
