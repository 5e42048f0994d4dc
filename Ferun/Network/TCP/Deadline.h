#pragma once

// Boost.Asio: include only from the network layer's own sources.
#include <boost/asio/io_context.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <cstdint>
#include <utility>

namespace ferun::network::tcp {

// A one-shot wait on the steady clock with an armed flag, used by connections, the facilitator
// and the TCP layer. The owner arms and cancels it under its own lock; the handler, also under
// that lock, asks fire() whether the wait it belongs to is still the current one. Every arming
// starts a new generation, so a wait that had already completed when it was re-armed or
// cancelled finds itself outdated and does nothing.
class Deadline {
public:
    using Clock = std::chrono::steady_clock;

    explicit Deadline(boost::asio::io_context& ioContext) : timer(ioContext) {}

    // handler(const boost::system::error_code&, std::uint64_t generation) runs when the wait ends.
    template <typename Handler>
    void arm(Clock::duration duration, Handler&& handler)
    {
        armAt(addClamped(Clock::now(), duration), std::forward<Handler>(handler));
    }

    template <typename Handler>
    void armAt(Clock::time_point expiry, Handler&& handler)
    {
        timer.expires_at(expiry);
        armed = true;
        const std::uint64_t current = ++generation;
        timer.async_wait([handler = std::forward<Handler>(handler), current](const boost::system::error_code& error) {
            handler(error, current);
        });
    }

    void cancel()
    {
        armed = false;
        ++generation;
        timer.cancel();
    }

    // True once, for the handler of the current wait; disarms the deadline.
    bool fire(std::uint64_t handlerGeneration)
    {
        if (!armed || handlerGeneration != generation) {
            return false;
        }
        armed = false;
        return true;
    }

    bool isArmed() const { return armed; }
    Clock::time_point getExpiry() const { return timer.expiry(); }

    // now + duration, held to the clock's range.
    static Clock::time_point addClamped(Clock::time_point time, Clock::duration duration)
    {
        if (duration > Clock::time_point::max() - time) {
            return Clock::time_point::max();
        }
        return time + duration;
    }

private:
    boost::asio::steady_timer timer;
    std::uint64_t generation = 0;
    bool armed = false;
};

} // namespace ferun::network::tcp
