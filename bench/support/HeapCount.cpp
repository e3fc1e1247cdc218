#include "HeapCount.h"

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
}

namespace {
std::atomic<long long> total{0};
// Plain integer in thread storage of the executable: reading it allocates
// nothing, so it is safe inside malloc.
thread_local long long ofThisThread = 0;

void count() {
    total.fetch_add(1, std::memory_order_relaxed);
    ++ofThisThread;
}
}  // namespace

extern "C" void* malloc(std::size_t n) {
    count();
    return __libc_malloc(n);
}
extern "C" void* calloc(std::size_t n, std::size_t size) {
    count();
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, std::size_t n) {
    count();
    return __libc_realloc(p, n);
}

namespace ulvar::bench {

long long heapAllocations() {
    return total.load(std::memory_order_relaxed);
}

long long threadHeapAllocations() {
    return ofThisThread;
}

}  // namespace ulvar::bench
