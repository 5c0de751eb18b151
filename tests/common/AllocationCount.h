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

// Every unaligned form goes through malloc() and free(), so a block from one
// form freed by another (the library's nothrow buffers, arrays) stays a
// matched pair, also under the address sanitizer. GCC inlines the replaced
// delete into library code and takes its free() for a mismatch with new,
// which here is malloc() too.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace allocationcount {
inline void* take(std::size_t size) noexcept {
    ++g_count;
    return std::malloc(size ? size : 1);
}
}  // namespace allocationcount
void* operator new(std::size_t size) {
    if (void* p = allocationcount::take(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = allocationcount::take(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocationcount::take(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocationcount::take(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
