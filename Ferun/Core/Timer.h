#pragma once

#include "Ferun/Core/Listenable.h"
#include "Ferun/Core/Serializable.h"
#include "Ferun/Core/TimerListener.h"
#include "Ferun/Core/TimerMessage.h"

#include <chrono>

namespace ferun::core {

// A countdown on the steady clock that tells its listeners when it starts, stops, progresses
// and runs out. It is advanced by explicit steps or from the clock. A timer runs from its
// construction; owners that want it idle stop it. One thread only: it takes no lock.
class Timer : public Serializable, public Listenable<TimerListener> {
public:
    using Clock = std::chrono::steady_clock;

    // The packet form: five doubles and two flag bytes.
    static constexpr std::uint64_t serializedSize = 5 * 8 + 2;

    explicit Timer(double duration);

    // The XML form is the base's (a timer has none of its own). It is not brought in here:
    // overload resolution against the property-tree entry would need the tree's full
    // definition in every file that reads a timer from a packet.
    // Reads the whole record before it changes anything: a short packet, a time that is not a
    // finite number, a start time beyond the clock's range or a flag other than 0 or 1 leaves
    // the timer as it was and the packet invalid.
    void deserialize(Packet& packet) override;
    void serialize(Packet& packet) const override;

    // Both send their message even when the state does not change.
    void start();
    void stop();
    // Elapsed time and trigger cleared, start time now; running unchanged, nothing sent.
    void reset();

    void update(double timeStep);
    // Advances to the time passed on the clock since the start time. The start time keeps
    // counting while the timer is stopped.
    void updateFromClock();

    void setDuration(double newDuration) { duration = newDuration; }
    double getDuration() const { return duration; }
    // 0 or less: a progress message on every advance.
    void setProgressInterval(double interval) { progressInterval = interval; }
    double getProgressInterval() const { return progressInterval; }
    double setRemainingTime(double remainingTime);
    double getElapsedTime() const { return elapsed; }
    double getRemainingTime() const { return duration - elapsed; }
    Clock::time_point getStartTime() const { return startTime; }

    bool isRunning() const { return running; }
    bool isTriggered() const { return running && triggered; }

private:
    double elapsed = 0.0;
    double duration;
    double progressInterval = 0.0;
    double lastProgress = 0.0;
    Clock::time_point startTime;
    bool running = true;
    bool triggered = false;
};

} // namespace ferun::core
