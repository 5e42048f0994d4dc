#include "Ferun/Core/Timer.h"

#include "Ferun/Core/Packet.h"

#include <cmath>
#include <cstdint>

namespace ferun::core {

namespace {

// The start time travels as seconds in a double; a value whose nanosecond count does not fit
// the clock's signed 64-bit representation cannot be converted back and is refused.
bool isStartTimeInRange(double seconds)
{
    const double nanoseconds = seconds * 1e9;
    const double limit = std::ldexp(1.0, 63);
    return nanoseconds >= -limit && nanoseconds < limit;
}

} // namespace

Timer::Timer(double duration) : duration(duration), startTime(Clock::now()) {}

void Timer::deserialize(Packet& packet)
{
    double newElapsed = 0.0;
    double newDuration = 0.0;
    double newProgressInterval = 0.0;
    double newLastProgress = 0.0;
    double startSeconds = 0.0;
    std::uint8_t newRunning = 0;
    std::uint8_t newTriggered = 0;
    packet.decode(newElapsed);
    packet.decode(newDuration);
    packet.decode(newProgressInterval);
    packet.decode(newLastProgress);
    packet.decode(startSeconds);
    packet.decode(newRunning);
    packet.decode(newTriggered);
    if (!packet.isValid()) {
        return;
    }
    // Timers come from saves and peers; a NaN duration would never trigger and never progress.
    for (const double value : {newElapsed, newDuration, newProgressInterval, newLastProgress, startSeconds}) {
        if (!std::isfinite(value)) {
            packet.invalidate("Timer with a time that is not a finite number.");
            return;
        }
    }
    if (!isStartTimeInRange(startSeconds)) {
        packet.invalidate("Timer start time out of range.");
        return;
    }
    if (newRunning > 1 || newTriggered > 1) {
        packet.invalidate("Timer flag other than 0 or 1.");
        return;
    }
    elapsed = newElapsed;
    duration = newDuration;
    progressInterval = newProgressInterval;
    lastProgress = newLastProgress;
    // Truncated toward zero, as the conversion of a double to an integer does.
    startTime = Clock::time_point(Clock::duration(static_cast<std::int64_t>(startSeconds * 1e9)));
    running = newRunning != 0;
    triggered = newTriggered != 0;
}

void Timer::serialize(Packet& packet) const
{
    packet.encode(elapsed);
    packet.encode(duration);
    packet.encode(progressInterval);
    packet.encode(lastProgress);
    packet.encode(static_cast<double>(startTime.time_since_epoch().count()) / 1e9);
    packet.encode(running);
    packet.encode(triggered);
}

void Timer::start()
{
    running = true;
    getListeners().send(TimerStartedMessage(*this));
}

void Timer::stop()
{
    running = false;
    getListeners().send(TimerStoppedMessage(*this));
}

void Timer::reset()
{
    elapsed = 0.0;
    lastProgress = 0.0;
    triggered = false;
    startTime = Clock::now();
}

void Timer::update(double timeStep)
{
    if (!running) {
        return;
    }
    elapsed += timeStep;
    if (elapsed < duration) {
        if (progressInterval > 0.0) {
            if (elapsed < lastProgress + progressInterval) {
                return;
            }
            lastProgress = elapsed;
        }
        getListeners().send(TimerProgressedMessage(*this));
    } else if (!triggered) {
        // A triggered timer keeps running and counting, silently, until it is reset.
        triggered = true;
        getListeners().send(TimerTriggeredMessage(*this));
    }
}

void Timer::updateFromClock()
{
    const auto sinceStart = std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - startTime);
    update(static_cast<double>(sinceStart.count()) / 1e9 - elapsed);
}

double Timer::setRemainingTime(double remainingTime)
{
    elapsed = duration - remainingTime;
    return elapsed;
}

} // namespace ferun::core
