#pragma once

#include <chrono>

namespace ferun::core {

// A rate with room for a burst: each take spends a token while one is left, and tokens come back
// at a steady rate up to the burst. A full bucket to begin with, so the first burst passes. The
// caller gives the time, which keeps the bucket free of clock reads and its tests free of waits.
class TokenBucket {
public:
    using Clock = std::chrono::steady_clock;

    // ratePerSecond tokens come back each second, at most burst are held.
    TokenBucket(double ratePerSecond, double burst);

    // Spends a token when one is left as of now; false leaves the bucket as it was.
    bool take(Clock::time_point now);
    // The tokens left as of now.
    double getTokens(Clock::time_point now);

    double getRate() const { return rate; }
    double getBurst() const { return burst; }

private:
    void refill(Clock::time_point now);

    double rate;
    double burst;
    double tokens;
    Clock::time_point last;
    bool started = false;
};

} // namespace ferun::core
