#include "Support/Allocations.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> counting{false};
std::atomic<std::int64_t> allocated{0};
std::atomic<std::int64_t> count{0};
std::atomic<std::int64_t> peak{0};

void noteAllocation(void* pointer)
{
    if (pointer && counting.load(std::memory_order_relaxed)) {
        count.fetch_add(1, std::memory_order_relaxed);
        const std::int64_t now =
            allocated.fetch_add(static_cast<std::int64_t>(malloc_usable_size(pointer)), std::memory_order_relaxed) +
            static_cast<std::int64_t>(malloc_usable_size(pointer));
        std::int64_t previous = peak.load(std::memory_order_relaxed);
        while (now > previous && !peak.compare_exchange_weak(previous, now, std::memory_order_relaxed)) {
        }
    }
}

void noteRelease(void* pointer)
{
    if (pointer && counting.load(std::memory_order_relaxed)) {
        allocated.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(pointer)), std::memory_order_relaxed);
    }
}

} // namespace

namespace ferun::bench::allocations {

void start()
{
    allocated = 0;
    count = 0;
    peak = 0;
    counting = true;
}

void stop() { counting = false; }
std::int64_t getCount() { return count.load(); }
std::int64_t getPeakBytes() { return peak.load(); }
std::int64_t getHeldBytes() { return allocated.load(); }

} // namespace ferun::bench::allocations

void* operator new(std::size_t size)
{
    void* pointer = std::malloc(size == 0 ? 1 : size);
    if (!pointer) {
        throw std::bad_alloc();
    }
    noteAllocation(pointer);
    return pointer;
}

void* operator new[](std::size_t size) { return operator new(size); }

// The library's temporary buffers (stable sorts) come from the nothrow form; it must take the
// same memory as the others, since the replaced delete releases it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    void* pointer = std::malloc(size == 0 ? 1 : size);
    if (pointer) {
        noteAllocation(pointer);
    }
    return pointer;
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }

// The replaced operator new takes its memory from malloc, so free is the matching release; the
// compiler cannot see that across the replacement.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* pointer) noexcept
{
    noteRelease(pointer);
    std::free(pointer);
}

void operator delete[](void* pointer) noexcept { operator delete(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { operator delete(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { operator delete(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { operator delete(pointer); }
