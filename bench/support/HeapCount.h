#pragma once

// Heap allocations counted for the allocation figures of the benchmarks.
// Linking this library replaces the C library's malloc, calloc and realloc
// for the whole program, Qt's allocations included.

namespace ulvar::bench {

// Every allocation of the process so far, on any thread.
long long heapAllocations();

// The allocations the calling thread has made so far: for figures that must
// leave out what Qt's own threads do meanwhile.
long long threadHeapAllocations();

}  // namespace ulvar::bench
