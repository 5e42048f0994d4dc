#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace brennix::world {

// The pieces of one worker's lane not yet taken, [front, back) in one word (the front in the low
// half), so that taking one is a single exchange. The lane's owner takes from the front, a helper
// from the back: each goes on beside the piece it took last.
class WorkSpan {
public:
    void set(std::uint64_t front, std::uint64_t back) { span.store(front | back << 32U, std::memory_order_relaxed); }

    // Takes the front piece (the owner's) or the back one (a helper's); false once none is left.
    bool take(bool owner, std::size_t& taken)
    {
        std::uint64_t current = span.load(std::memory_order_relaxed);
        for (;;) {
            const std::uint64_t front = current & 0xFFFFFFFFU;
            const std::uint64_t back = current >> 32U;
            if (front >= back) {
                return false;
            }
            const std::uint64_t piece = owner ? front : back - 1;
            const std::uint64_t rest = owner ? (front + 1) | back << 32U : front | (back - 1) << 32U;
            if (span.compare_exchange_weak(current, rest, std::memory_order_relaxed)) {
                taken = static_cast<std::size_t>(piece);
                return true;
            }
        }
    }

private:
    std::atomic<std::uint64_t> span{0};
};

} // namespace brennix::world
