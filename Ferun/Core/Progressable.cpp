#include "Ferun/Core/Progressable.h"

namespace ferun::core {

namespace {

constexpr std::uint64_t progressCountMask = 0xffffffffu;

std::uint32_t progressCountOf(std::uint64_t state) { return static_cast<std::uint32_t>(state & progressCountMask); }

std::uint32_t progressTotalOf(std::uint64_t state) { return static_cast<std::uint32_t>(state >> 32); }

} // namespace

double Progressable::getProgress() const
{
    const std::uint64_t current = state.load(std::memory_order_acquire);
    if (progressTotalOf(current) == 0) {
        return -1.0;
    }
    return static_cast<double>(progressCountOf(current)) / static_cast<double>(progressTotalOf(current));
}

std::uint32_t Progressable::getCount() const { return progressCountOf(state.load(std::memory_order_acquire)); }

std::uint32_t Progressable::getTotal() const { return progressTotalOf(state.load(std::memory_order_acquire)); }

void Progressable::setTotal(std::uint32_t newTotal)
{
    state.store(static_cast<std::uint64_t>(newTotal) << 32, std::memory_order_release);
}

void Progressable::advance()
{
    // The count wraps within its half, as a 32-bit counter does, and never carries into the
    // total; without that concern a plain addition would do.
    std::uint64_t current = state.load(std::memory_order_relaxed);
    while (!state.compare_exchange_weak(current, (current & ~progressCountMask) | ((current + 1) & progressCountMask),
                                        std::memory_order_acq_rel, std::memory_order_relaxed)) {
    }
}

} // namespace ferun::core
