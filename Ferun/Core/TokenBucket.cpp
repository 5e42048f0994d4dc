#include "Ferun/Core/TokenBucket.h"

#include <algorithm>

namespace ferun::core {

TokenBucket::TokenBucket(double ratePerSecond, double burst) : rate(ratePerSecond), burst(burst), tokens(burst) {}

void TokenBucket::refill(Clock::time_point now)
{
    if (!started) {
        started = true;
        last = now;
        return;
    }
    // A time before the last one (a caller's stale reading) gives nothing back.
    if (now <= last) {
        return;
    }
    const double seconds = std::chrono::duration<double>(now - last).count();
    tokens = std::min(burst, tokens + seconds * rate);
    last = now;
}

bool TokenBucket::take(Clock::time_point now)
{
    refill(now);
    if (tokens < 1.0) {
        return false;
    }
    tokens -= 1.0;
    return true;
}

double TokenBucket::getTokens(Clock::time_point now)
{
    refill(now);
    return tokens;
}

} // namespace ferun::core
