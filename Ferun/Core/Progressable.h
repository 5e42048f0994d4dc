#pragma once

#include <cstdint>
#include <mutex>

namespace ferun::core {

// A progress counter: one thread advances it (a loader, one step per resource) while others
// read it (the load screen). Every access takes the object's own lock.
class Progressable {
public:
    Progressable() = default;
    Progressable(const Progressable&) = delete;
    Progressable& operator=(const Progressable&) = delete;
    virtual ~Progressable() = default;

    // count / total, or -1.0 while no total is set. Not clamped: more steps than the total
    // read above 1.0, which shows a miscounted total instead of hiding it.
    virtual double getProgress() const;
    virtual std::uint32_t getCount() const;
    virtual std::uint32_t getTotal() const;

    // Sets the total and starts counting again from 0.
    void setTotal(std::uint32_t total);
    void advance();

private:
    mutable std::mutex mutex;
    std::uint32_t count = 0;
    std::uint32_t total = 0;
};

} // namespace ferun::core
