#pragma once
// Counts every heap allocation of the program that includes it: a benchmark
// reads `allocations` before and after its frames. The replaced operators
// belong to the one program (each benchmark is its own executable), so
// include this in exactly one file of it.
#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t n) {
    ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
