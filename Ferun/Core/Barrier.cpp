#include "Ferun/Core/Barrier.h"

namespace ferun::core {

Barrier::Barrier(std::uint64_t threshold) : remaining(threshold), threshold(threshold) {}

Barrier::~Barrier() { release(); }

void Barrier::wait()
{
    std::unique_lock lock(mutex);
    if (released) {
        return;
    }
    const std::uint64_t arrivalGeneration = generation;
    if (--remaining == 0) {
        remaining = threshold;
        ++generation;
        condition.notify_all();
        return;
    }
    condition.wait(lock, [this, arrivalGeneration] { return generation != arrivalGeneration; });
}

void Barrier::release()
{
    {
        std::lock_guard lock(mutex);
        released = true;
        remaining = threshold;
        ++generation;
    }
    condition.notify_all();
}

} // namespace ferun::core
