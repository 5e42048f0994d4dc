#pragma once

#include <chrono>
#include <string>

namespace ferun::core {

class LogThrottle;

// Measures the life of a scope and logs it when it took longer than the threshold
// (a negative threshold logs every time). With a throttle, a scope that runs every frame logs
// at most once per the throttle's interval, and the line counts the slow runs not logged.
class ScopedTimer {
public:
    ScopedTimer(std::string name, double threshold);
    ScopedTimer(std::string name, double threshold, LogThrottle& throttle);
    ScopedTimer(const ScopedTimer&) = delete;
    ScopedTimer& operator=(const ScopedTimer&) = delete;
    ~ScopedTimer();

private:
    std::string name;
    double threshold;
    LogThrottle* throttle = nullptr;
    std::chrono::steady_clock::time_point startTime;
};

} // namespace ferun::core
