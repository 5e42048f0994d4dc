#include "Ferun/Core/TickrateLimiter.h"

#include <thread>

namespace ferun::core {

TickrateLimiter::TickrateLimiter() : nextTick(std::chrono::steady_clock::now()) {}

void TickrateLimiter::wait()
{
    if (tickrate == 0) {
        return;
    }
    nextTick += std::chrono::nanoseconds(static_cast<std::int64_t>(1.0 / tickrate * 1e9));
    auto now = std::chrono::steady_clock::now();
    if (now < nextTick) {
        // A sleep may end early; sleep again for the rest.
        do {
            std::this_thread::sleep_until(nextTick);
            now = std::chrono::steady_clock::now();
        } while (now < nextTick);
    } else if (now - nextTick > std::chrono::seconds(1)) {
        nextTick = now;
    }
}

} // namespace ferun::core
