#pragma once

// Heap allocations counted for the allocation figures of the benchmarks.
// Linking this library replaces the C library's malloc, calloc and realloc
// for the whole program, Qt's allocations included.

#include <benchmark/benchmark.h>

namespace ulvar::bench {

// Every allocation of the process so far, on any thread.
long long heapAllocations();

// The allocations the calling thread has made so far: for figures that must
// leave out what Qt's own threads do meanwhile.
long long threadHeapAllocations();

// Reports the process's allocations since `before` per iteration of the
// benchmark's loop, as the counter `name`.
inline void reportAllocations(benchmark::State& state, long long before, const char* name) {
    state.counters[name] = benchmark::Counter(static_cast<double>(heapAllocations() - before) /
                                              static_cast<double>(state.iterations()));
}

}  // namespace ulvar::bench
