#pragma once

#include <chrono>
#include <string>

namespace ferun::core {

// Measures the life of a scope and logs it when it took longer than the threshold
// (a negative threshold logs every time).
class ScopedTimer {
public:
    ScopedTimer(std::string name, double threshold);
    ScopedTimer(const ScopedTimer&) = delete;
    ScopedTimer& operator=(const ScopedTimer&) = delete;
    ~ScopedTimer();

private:
    std::string name;
    double threshold;
    std::chrono::steady_clock::time_point startTime;
};

} // namespace ferun::core
