#pragma once

#include <condition_variable>
#include <mutex>

namespace ferun::test {

// Holds another thread at one point until the test lets it go: that thread calls hold, the test
// waits until it has arrived, looks at what it needs and releases it. No sleep decides the order.
class ThreadGate {
public:
    // On the thread to hold: tells that it arrived, then waits for the release.
    void hold()
    {
        std::unique_lock<std::mutex> lock(mutex);
        arrived = true;
        changed.notify_all();
        changed.wait(lock, [this] { return released; });
    }

    void waitUntilArrived()
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return arrived; });
    }

    void release()
    {
        const std::lock_guard<std::mutex> lock(mutex);
        released = true;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool arrived = false;
    bool released = false;
};

} // namespace ferun::test
