// Counting the heap allocations of a test program: the global operator new is
// replaced by one that counts. Include this in exactly one source file of a
// test program (the replacement is a definition); the other files of that
// program may use allocationcount::now() through a declaration of their own.
#pragma once
#include <atomic>
#include <cstdlib>
#include <new>

namespace allocationcount {
inline std::atomic<long long> g_count{0};
// Heap allocations made by the program so far.
inline long long now() { return g_count.load(); }
}  // namespace allocationcount

// GCC inlines the replaced delete below into library code and takes its free()
// for a mismatch with new, which here is malloc() too.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    ++allocationcount::g_count;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
