#pragma once

#include <atomic>
#include <cstdint>

namespace ferun::core {

// A progress counter: loaders advance it (one step per resource, from every worker of a bulk
// load) while others read it (the load screen). Count and total share one atomic word, so a
// reader always sees a count and the total it belongs to, and a step is one atomic operation
// instead of a lock that every worker of a bulk load would take for every resource.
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
    // The total in the upper half, the count in the lower one.
    std::atomic<std::uint64_t> state{0};
};

} // namespace ferun::core
